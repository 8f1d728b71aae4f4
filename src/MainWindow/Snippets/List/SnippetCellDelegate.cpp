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

void drawLines(QPainter* painter, const QStringList& lines, const QFont& font, const QRect& rect)
{
    const QFontMetrics metrics(font);
    painter->setFont(font);
    int y = rect.top();
    for (const QString& line : lines) {
        painter->drawText(
            QRect(rect.left(), y, rect.width(), metrics.height()), Qt::AlignLeft | Qt::TextSingleLine, line);
        y += metrics.height();
    }
}

// The last line a row shows when text is left over after `shown`: a wrapped line goes on with the rest of its
// paragraph, and an ellipsis stands for the paragraphs after it.
QString lastLineWithRest(const QString& lastLine, const QString& text, qsizetype shown)
{
    const bool endsAtBreak = lastLine.endsWith(QChar::LineSeparator);
    const qsizetype nextBreak = text.indexOf(QChar::LineSeparator, shown);
    const QString paragraphRest = endsAtBreak ? QString() : text.mid(shown, nextBreak < 0 ? -1 : nextBreak - shown);
    const bool moreParagraphs = endsAtBreak || nextBreak >= 0;
    QString line = lastLine;
    line.remove(QChar::LineSeparator);
    return line + paragraphRest + (moreParagraphs ? QString(QChar(0x2026)) : QString());
}

} // namespace

QString SnippetCellDelegate::titleText(const QString& title)
{
    return title.isEmpty() ? tr("Untitled") : title;
}

QStringList SnippetCellDelegate::laidOutLines(const QString& text, const QFont& font, int width, int maxLines)
{
    // QTextLayout breaks lines only at its own separator, never at a line feed.
    QString laidOut = text;
    laidOut.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    qsizetype shown = 0;
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        lines.append(laidOut.mid(line.textStart(), line.textLength()));
        shown = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (!lines.isEmpty() && shown < laidOut.size()) {
        lines.last()
            = QFontMetrics(font).elidedText(lastLineWithRest(lines.last(), laidOut, shown), Qt::ElideRight, width);
    }
    for (QString& line : lines) {
        line.remove(QChar::LineSeparator);
    }
    return lines;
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
    drawLines(painter, laidOutLines(index.data(TitleRole).toString(), titleFont, content.width(), 1), titleFont,
        QRect(content.topLeft(), QSize(content.width(), titleHeight)));
    const QString detail = index.data(DetailRole).toString();
    if (!detail.isEmpty()) {
        const QRect detailRect(content.left(), content.top() + titleHeight + 2, content.width(),
            content.height() - titleHeight - abbreviationHeight - 4);
        drawLines(painter, laidOutLines(detail, detailFont, content.width(), 2), detailFont, detailRect);
    }
    painter->setPen(selected ? text : namedColor(NamedColor::TertiaryLabel, option.palette));
    drawLines(painter, laidOutLines(index.data(AbbreviationRole).toString(), abbreviationFont, content.width(), 1),
        abbreviationFont,
        QRect(content.left(), content.bottom() - abbreviationHeight, content.width(), abbreviationHeight));
    painter->restore();
}

QSize SnippetCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), rowHeight);
}
