#include "HistoryRow/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar ellipsis(0x2026);

// QTextLayout starts a new line only at its own separator, never at a line feed.
QString withLineSeparators(const QString& text)
{
    QString laidOut = text;
    laidOut.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    for (QChar& character : laidOut) {
        if (character == u'\n' || character == u'\r' || character == QChar::ParagraphSeparator) {
            character = QChar::LineSeparator;
        }
    }
    return laidOut;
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
    : m_layout(withLineSeparators(text), font, device)
{
    const QString& laidOut = m_layout.text();
    const QFontMetricsF metrics(font, device);
    m_lineSpacing = metrics.lineSpacing();
    width = std::max(1, width);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    m_layout.beginLayout();
    while (m_layout.lineCount() < maxLines) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, line.lineNumber() * m_lineSpacing));
        m_lines.append(shownLine(laidOut.mid(line.textStart(), line.textLength())));
    }
    m_layout.endLayout();
    if (m_lines.isEmpty()) {
        return;
    }
    const QTextLine last = m_layout.lineAt(m_layout.lineCount() - 1);
    if (last.textStart() + last.textLength() >= laidOut.size()) {
        return;
    }
    // The last line goes on to the end of its paragraph; "…" stands for the paragraphs after it.
    const qsizetype start = last.textStart();
    const qsizetype paragraphEnd = laidOut.indexOf(QChar::LineSeparator, start);
    const bool moreParagraphs = paragraphEnd >= 0 && paragraphEnd + 1 < laidOut.size();
    QString rest = shownLine(laidOut.mid(start, paragraphEnd < 0 ? -1 : paragraphEnd - start));
    if (moreParagraphs) {
        rest.append(ellipsis);
    }
    m_lines.last() = metrics.elidedText(rest, Qt::ElideRight, width);
    m_elidedLast = std::make_unique<QTextLayout>(m_lines.last(), font, device);
    m_elidedLast->beginLayout();
    QTextLine line = m_elidedLast->createLine();
    line.setPosition(last.position());
    m_elidedLast->endLayout();
}

WrappedText::~WrappedText() = default;

int WrappedText::height() const
{
    return int(std::ceil(lineCount() * m_lineSpacing));
}

void WrappedText::draw(QPainter& painter, const QPoint& topLeft) const
{
    const int whole = m_elidedLast ? lineCount() - 1 : lineCount();
    for (int index = 0; index < whole; ++index) {
        m_layout.lineAt(index).draw(&painter, topLeft);
    }
    if (m_elidedLast) {
        m_elidedLast->draw(&painter, topLeft);
    }
}
