#include "MainWindow/Snippets/List/SnippetCellDelegate.h"

#include "Extensions/NamedColor.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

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

// Lays the text out in at most `maxLines` lines of the width, the last one cut off with an ellipsis.
void drawLines(QPainter* painter, const QString& text, const QFont& font, const QRect& rect, int maxLines)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(rect.width());
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    const int shown = static_cast<int>(lines.join(QString()).size());
    if (!lines.isEmpty() && shown < text.size()) {
        lines.last() = metrics.elidedText(lines.last() + text.mid(shown), Qt::ElideRight, rect.width());
    }
    painter->setFont(font);
    int y = rect.top();
    for (const QString& line : lines) {
        QString shownLine = line;
        shownLine.remove(QLatin1Char('\n'));
        painter->drawText(
            QRect(rect.left(), y, rect.width(), metrics.height()), Qt::AlignLeft | Qt::TextSingleLine, shownLine);
        y += metrics.height();
    }
}

} // namespace

QString SnippetCellDelegate::titleText(const QString& title)
{
    return title.isEmpty() ? tr("Untitled") : title;
}

QString SnippetCellDelegate::detailText(const QString& content)
{
    static const QRegularExpression blankLines(QStringLiteral("(\\r?\\n){2,}"));
    QString detail = content.left(detailPrefixLength).trimmed();
    detail.replace(blankLines, QStringLiteral("\n"));
    return detail;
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
