/*
 * Paints each row of the snippet list as three stacked parts over the style's item background: the
 * title on one line, up to two detail lines, and the abbreviation on one line. partsOf lays these
 * parts out from a row rectangle and a font. paint draws into them, and rowHeight and sizeHint
 * derive the height from the same layout, so the painted rows and their sizes agree.
 */
#include "MainWindow/Snippets/List/SnippetCellDelegate.h"

#include "Extensions/NamedColor.h"
#include "HistoryRow/HistoryRowText.h"
#include "HistoryRow/WrappedText.h"

#include <QApplication>
#include <QPainter>

namespace {

// The length handed to historyRowText when the detail text is built from the content.
constexpr int detailPrefixLength = 200;
constexpr int padding = 10;
constexpr int verticalPadding = 8;
constexpr int lineGap = 2;
constexpr int detailLines = 2;

QFont sizedFont(const QFont& base, int pixelSize, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont titleFont(const QFont& base)
{
    return sizedFont(base, 14, QFont::Medium);
}

QFont detailFont(const QFont& base)
{
    return sizedFont(base, 13, QFont::Normal);
}

QFont abbreviationFont(const QFont& base)
{
    return sizedFont(base, 12, QFont::Bold);
}

// Draws up to `maxLines` lines of the text from the rectangle's top (WrappedText).
void drawLines(QPainter* painter, const QString& text, const QFont& font, const QRect& rect, int maxLines)
{
    WrappedText(text, font, rect.width(), maxLines, painter->device()).draw(*painter, rect.topLeft());
}

} // namespace

// An empty title is shown as the translated "Untitled", so a row is never blank.
QString SnippetCellDelegate::titleText(const QString& title)
{
    return title.isEmpty() ? tr("Untitled") : title;
}

QString SnippetCellDelegate::detailText(const QString& content)
{
    return historyRowText(content, detailPrefixLength);
}

void SnippetCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The text is cleared so the style paints the background and selection only, and not the
    // model's text under the parts drawn below.
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    // A selected row takes the palette's highlighted-text colour, so it reads on the selection
    // colour.
    const QColor text
        = selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
    const Parts parts = partsOf(option.rect, option.font);

    painter->setPen(text);
    drawLines(painter, index.data(TitleRole).toString(), titleFont(option.font), parts.title, 1);
    const QString detail = index.data(DetailRole).toString();
    // With no detail nothing is drawn, but its space stays reserved, so every row has the same
    // height.
    if (!detail.isEmpty()) {
        drawLines(painter, detail, detailFont(option.font), parts.detail, detailLines);
    }
    // The abbreviation is drawn dimmer only while the row is unselected.
    painter->setPen(selected ? text : namedColor(NamedColor::TertiaryLabel, option.palette));
    drawLines(painter, index.data(AbbreviationRole).toString(), abbreviationFont(option.font), parts.abbreviation, 1);
    painter->restore();
}

SnippetCellDelegate::Parts SnippetCellDelegate::partsOf(const QRect& row, const QFont& font)
{
    // Each part is as tall as WrappedText draws its lines, so no line reaches into the next part whatever the
    // font's metrics.
    const int width = row.width() - 2 * padding;
    Parts parts;
    parts.title
        = QRect(row.left() + padding, row.top() + verticalPadding, width, WrappedText::heightOf(1, titleFont(font)));
    // QRect::bottom() is top + height - 1, hence the +1: with a title at top 8 and 17 pixels tall,
    // the bottom is 24 and the detail starts at 24 + 1 + 2 = 27.
    parts.detail = QRect(parts.title.left(), parts.title.bottom() + 1 + lineGap, width,
        WrappedText::heightOf(detailLines, detailFont(font)));
    parts.abbreviation = QRect(parts.title.left(), parts.detail.bottom() + 1 + lineGap, width,
        WrappedText::heightOf(1, abbreviationFont(font)));
    return parts;
}

int SnippetCellDelegate::rowHeight(const QFont& font)
{
    // Only the heights matter here, so any width does: the result is verticalPadding + the three
    // part heights + two lineGaps + verticalPadding.
    return partsOf(QRect(0, 0, 1, 0), font).abbreviation.bottom() + 1 + verticalPadding;
}

QSize SnippetCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The height ignores the index, so every row gets the same fixed height for the view's font.
    return QSize(option.rect.width(), rowHeight(option.font));
}
