#include "Widgets/StyledTextLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

StyledTextLabel::StyledTextLabel(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StyledTextLabel::setStyledText(const StyledText& text)
{
    m_text = text;
    setAccessibleName(text.plainText());
    updateGeometry();
    update();
}

void StyledTextLabel::setDefaultColor(std::optional<NamedColor> color)
{
    m_defaultColor = color;
    update();
}

QSize StyledTextLabel::sizeHint() const
{
    qreal width = 0;
    qreal height = QFontMetricsF(font()).height();
    for (const StyledRun& run : m_text.runs()) {
        const QFontMetricsF metrics(StyledText::fontOf(run, font()));
        width += metrics.horizontalAdvance(run.text);
        height = std::max(height, metrics.height());
    }
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

QSize StyledTextLabel::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

StyledText StyledTextLabel::elidedText(int width) const
{
    return elidedText(m_text, font(), width);
}

StyledText StyledTextLabel::elidedText(const StyledText& text, const QFont& font, qreal width)
{
    StyledText shown;
    qreal left = width;
    for (const StyledRun& run : text.runs()) {
        const QFontMetricsF metrics(StyledText::fontOf(run, font));
        const qreal runWidth = metrics.horizontalAdvance(run.text);
        if (runWidth <= left) {
            shown.append(run);
            left -= runWidth;
            continue;
        }
        StyledRun cut = run;
        cut.text = metrics.elidedText(run.text, Qt::ElideRight, left);
        if (cut.text.isEmpty()) {
            cut.text = QStringLiteral("…");
        }
        shown.append(cut);
        break;
    }
    return shown;
}

void StyledTextLabel::paintLine(QPainter& painter, const StyledText& text, const QRectF& rect, const QFont& font,
    const QPalette& palette, const QColor& defaultColor)
{
    const StyledText shown = elidedText(text, font, rect.width());
    const QFontMetricsF metrics(font);
    const qreal baseline = rect.top() + (rect.height() + metrics.ascent() - metrics.descent()) / 2.0;
    qreal x = rect.left();
    for (const StyledRun& run : shown.runs()) {
        const QFont runFont = StyledText::fontOf(run, font);
        painter.setFont(runFont);
        painter.setPen(run.color ? namedColor(*run.color, palette) : defaultColor);
        painter.drawText(QPointF(x, baseline), run.text);
        x += QFontMetricsF(runFont).horizontalAdvance(run.text);
    }
}

StyledTextLabel::MeasuredLine StyledTextLabel::measureLine(const StyledText& text, const QFont& font, qreal width)
{
    MeasuredLine line;
    const QFontMetricsF metrics(font);
    line.ascent = metrics.ascent();
    line.descent = metrics.descent();
    // Cut as elidedText cuts, each run shaped for its width once.
    qreal left = width;
    for (const StyledRun& run : text.runs()) {
        QFont runFont = StyledText::fontOf(run, font);
        const QFontMetricsF runMetrics(runFont);
        QString shown = run.text;
        qreal advance = runMetrics.horizontalAdvance(run.text);
        if (advance <= left) {
            left -= advance;
            line.naturalWidth += advance;
        } else {
            shown = runMetrics.elidedText(run.text, Qt::ElideRight, left);
            if (shown.isEmpty()) {
                shown = QStringLiteral("…");
            }
            advance = runMetrics.horizontalAdvance(shown);
            line.elided = true;
        }
        QStaticText laidOut(shown);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), runFont);
        line.runs.append({ std::move(laidOut), std::move(runFont), run.color, advance, runMetrics.ascent() });
        if (line.elided) {
            break;
        }
    }
    return line;
}

void StyledTextLabel::paintLine(QPainter& painter, const MeasuredLine& line, const QRectF& rect,
    const QPalette& palette, const QColor& defaultColor)
{
    const qreal baseline = rect.top() + (rect.height() + line.ascent - line.descent) / 2.0;
    qreal x = rect.left();
    for (const MeasuredLine::Run& run : line.runs) {
        painter.setFont(run.font);
        painter.setPen(run.color ? namedColor(*run.color, palette) : defaultColor);
        // Placed by its top: its baseline falls one ascent of its font below, where drawText would put it.
        painter.drawStaticText(QPointF(x, baseline - run.ascent), run.text);
        x += run.advance;
    }
}

void StyledTextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor defaultColor
        = m_defaultColor ? namedColor(*m_defaultColor, palette()) : palette().color(foregroundRole());
    paintLine(painter, m_text, QRectF(rect()), font(), palette(), defaultColor);
}

void StyledTextLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
