#include "Widgets/StyledTextLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// One run as a line of the given width shows it: whole, or cut with "…" where the width ends.
struct ShownRun {
    QString text;
    QFont font;
    qreal advance = 0;
    qreal ascent = 0;
    bool cut = false;
};

// The runs a line of `width` shows, in order, each shaped once; the cut run, if any, is the last. Painting and
// measuring walk the same runs, so a measured line cuts exactly where a painted one does.
template <typename Visit> void forEachShownRun(const StyledText& text, const QFont& font, qreal width, Visit visit)
{
    qreal left = width;
    for (const StyledRun& run : text.runs()) {
        ShownRun part{ run.text, StyledText::fontOf(run, font) };
        const QFontMetricsF metrics(part.font);
        part.ascent = metrics.ascent();
        part.advance = metrics.horizontalAdvance(run.text);
        if (part.advance <= left) {
            left -= part.advance;
            visit(run, part);
            continue;
        }
        part.text = metrics.elidedText(run.text, Qt::ElideRight, left);
        if (part.text.isEmpty()) {
            part.text = QStringLiteral("…");
        }
        part.advance = metrics.horizontalAdvance(part.text);
        part.cut = true;
        visit(run, part);
        return;
    }
}

} // namespace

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
    forEachShownRun(text, font, width, [&](const StyledRun& run, const ShownRun& part) {
        StyledRun kept = run;
        kept.text = part.text;
        shown.append(kept);
    });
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
    forEachShownRun(text, font, width, [&](const StyledRun& run, const ShownRun& part) {
        if (part.cut) {
            line.elided = true;
        } else {
            line.naturalWidth += part.advance;
        }
        QStaticText laidOut(part.text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), part.font);
        line.runs.append({ std::move(laidOut), part.font, run.color, part.advance, part.ascent });
    });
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
