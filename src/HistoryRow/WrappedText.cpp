#include "HistoryRow/WrappedText.h"

#include "Extensions/LineBreaks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar ellipsis(0x2026);
// How far shaping may look around a character (joining, ligatures, marks): a layout of part of a text is
// trusted only this far before its cut.
constexpr qsizetype contextLength = 32;

// QTextLayout starts a new line only at its own separator, never at a line feed.
QString withLineSeparators(const QString& text)
{
    return withLineBreaksAs(text, QChar::LineSeparator);
}

bool runsRightToLeft(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t point = text.at(i).unicode();
        if (QChar::isHighSurrogate(point) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        switch (QChar::direction(point)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

qreal heightOfLines(int lines, qreal lineSpacing, qreal lineHeight)
{
    return lines > 0 ? (lines - 1) * lineSpacing + std::max(lineSpacing, lineHeight) : 0;
}

QString shownLine(QString line)
{
    line.remove(QChar::LineSeparator);
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace()) {
        --end;
    }
    line.truncate(end);
    return line;
}

} // namespace

WrappedText::WrappedText(const QString& text, const QFont& font, int width, int maxLines, QPaintDevice* device)
{
    const QString laidOut = withLineSeparators(text);
    width = std::max(1, width);
    // Shaping costs in proportion to the text while a row shows a line or two of it (a copied page is thousands
    // of characters): the lines are laid out from a start of the text that reaches past them by a whole line,
    // and from the whole text only when that start turns out too short.
    const qsizetype start = qsizetype(maxLines + 1) * (width / 4 + 1) + contextLength;
    if (start >= laidOut.size() || !layOut(laidOut, start, font, width, maxLines, device)) {
        layOut(laidOut, laidOut.size(), font, width, maxLines, device);
    }
}

bool WrappedText::layOut(
    const QString& whole, qsizetype length, const QFont& font, int width, int maxLines, QPaintDevice* device)
{
    const bool partial = length < whole.size();
    const QString laidOut = partial ? whole.left(length) : whole;
    m_layout = std::make_unique<QTextLayout>(laidOut, font, device);
    m_elidedLast.reset();
    m_lines.clear();
    const QFontMetricsF metrics(font, device);
    m_lineSpacing = metrics.lineSpacing();
    m_lineHeight = metrics.ascent() + metrics.descent();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_layout->beginLayout();
    while (m_layout->lineCount() < maxLines) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, line.lineNumber() * m_lineSpacing));
        m_lines.append(shownLine(laidOut.mid(line.textStart(), line.textLength())));
    }
    if (partial) {
        // The lines shown end where the whole text would end them only if a further whole line follows them,
        // well before the cut, whose shaping never sees.
        QTextLine next = m_layout->createLine();
        if (next.isValid()) {
            next.setLineWidth(width);
        }
        if (m_lines.size() < maxLines || !next.isValid()
            || next.textStart() + next.textLength() > length - contextLength) {
            m_layout->endLayout();
            return false;
        }
    }
    m_layout->endLayout();
    m_cuttable = std::none_of(m_lines.cbegin(), m_lines.cend(), runsRightToLeft);
    if (m_lines.isEmpty()) {
        return true;
    }
    const QTextLine last = m_layout->lineAt(int(m_lines.size()) - 1);
    if (last.textStart() + last.textLength() >= whole.size()) {
        return true;
    }
    // The last line goes on to the end of its paragraph; "…" stands for the paragraphs after it. Of a paragraph
    // longer than the cut, the part laid out is wider than the line already, which is all eliding looks at.
    const qsizetype start = last.textStart();
    const qsizetype paragraphEnd = whole.indexOf(QChar::LineSeparator, start);
    const bool moreParagraphs = paragraphEnd >= 0 && paragraphEnd + 1 < whole.size();
    const qsizetype restEnd = paragraphEnd < 0 ? laidOut.size() : std::min(paragraphEnd, laidOut.size());
    QString rest = shownLine(laidOut.mid(start, restEnd - start));
    if (moreParagraphs) {
        rest.append(ellipsis);
    }
    m_lines.last() = metrics.elidedText(rest, Qt::ElideRight, width);
    m_cuttable = m_cuttable && !runsRightToLeft(m_lines.last());
    m_elidedLast = std::make_unique<QTextLayout>(m_lines.last(), font, device);
    m_elidedLast->beginLayout();
    QTextLine line = m_elidedLast->createLine();
    line.setPosition(last.position());
    m_elidedLast->endLayout();
    return true;
}

WrappedText::~WrappedText() = default;

int WrappedText::height() const
{
    return int(std::ceil(heightOfLines(lineCount(), m_lineSpacing, m_lineHeight)));
}

int WrappedText::heightOf(int lines, const QFont& font, QPaintDevice* device)
{
    const QFontMetricsF metrics(font, device);
    return int(std::ceil(heightOfLines(lines, metrics.lineSpacing(), metrics.ascent() + metrics.descent())));
}

void WrappedText::draw(QPainter& painter, const QPoint& topLeft) const
{
    const int whole = m_elidedLast ? lineCount() - 1 : lineCount();
    for (int index = 0; index < whole; ++index) {
        m_layout->lineAt(index).draw(&painter, topLeft);
    }
    if (m_elidedLast) {
        m_elidedLast->draw(&painter, topLeft);
    }
}

void WrappedText::drawCut(QPainter& painter, const QPoint& topLeft, int visibleWidth) const
{
    Q_ASSERT(m_cuttable);
    const auto drawLine = [&](const QTextLayout& layout, int index) {
        const QTextLine line = layout.lineAt(index);
        if (line.x() + line.naturalTextWidth() <= visibleWidth) {
            line.draw(&painter, topLeft);
            return;
        }
        // The characters that end with "…" before the visible end, without the spaces they end in.
        const qreal room = visibleWidth - QFontMetricsF(layout.font(), painter.device()).horizontalAdvance(ellipsis);
        const QString& text = layout.text();
        int end = line.xToCursor(room, QTextLine::CursorBetweenCharacters);
        while (end > line.textStart() && line.cursorToX(end) > room) {
            end = layout.previousCursorPosition(end);
        }
        while (end > line.textStart() && (text.at(end - 1).isSpace() || text.at(end - 1) == QChar::LineSeparator)) {
            end = layout.previousCursorPosition(end);
        }
        const qreal cut = end > line.textStart() ? line.cursorToX(end) : line.x();
        painter.save();
        painter.setClipRect(QRectF(topLeft.x() + line.x() - line.height(), topLeft.y() + line.y() - line.height(),
                                cut - line.x() + line.height(), 3 * line.height()),
            Qt::IntersectClip);
        line.draw(&painter, topLeft);
        painter.restore();
        painter.save();
        painter.setFont(layout.font());
        painter.drawText(QPointF(topLeft.x() + cut, topLeft.y() + line.y() + line.ascent()), QString(ellipsis));
        painter.restore();
    };
    const int whole = m_elidedLast ? lineCount() - 1 : lineCount();
    for (int index = 0; index < whole; ++index) {
        drawLine(*m_layout, index);
    }
    if (m_elidedLast) {
        drawLine(*m_elidedLast, 0);
    }
}
