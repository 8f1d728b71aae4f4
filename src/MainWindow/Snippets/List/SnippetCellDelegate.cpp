#include "MainWindow/Snippets/List/SnippetCellDelegate.h"

#include "Extensions/NamedColor.h"
#include "HistoryRow/HistoryRowText.h"
#include "HistoryRow/WrappedText.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int detailPrefixLength = 200;
constexpr int padding = 10;

QFont sizedFont(const QFont& base, int pixelSize, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Draws up to `maxLines` lines of the text from the rectangle's top (WrappedText).
void drawLines(QPainter* painter, const QString& text, const QFont& font, const QRect& rect, int maxLines)
{
    WrappedText(text, font, rect.width(), maxLines, painter->device()).draw(*painter, rect.topLeft());
}

} // namespace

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
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QColor text
        = selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
    const QRect content = option.rect.adjusted(padding, 8, -padding, -8);

    const QFont titleFont = sizedFont(option.font, 14, QFont::Medium);
    const QFont detailFont = sizedFont(option.font, 13, QFont::Normal);
    const QFont abbreviationFont = sizedFont(option.font, 12, QFont::Bold);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int abbreviationHeight = QFontMetrics(abbreviationFont).height();

    painter->setPen(text);
    drawLines(painter, index.data(TitleRole).toString(), titleFont,
        QRect(content.topLeft(), QSize(content.width(), titleHeight)), 1);
    const QString detail = index.data(DetailRole).toString();
    if (!detail.isEmpty()) {
        const QRect detailRect(content.left(), content.top() + titleHeight + 2, content.width(),
            content.height() - titleHeight - abbreviationHeight - 4);
        drawLines(painter, detail, detailFont, detailRect, 2);
    }
    painter->setPen(selected ? text : namedColor(NamedColor::TertiaryLabel, option.palette));
    drawLines(painter, index.data(AbbreviationRole).toString(), abbreviationFont,
        QRect(content.left(), content.bottom() - abbreviationHeight, content.width(), abbreviationHeight), 1);
    painter->restore();
}

QSize SnippetCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), rowHeight);
}
