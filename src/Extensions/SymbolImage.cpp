#include "Extensions/SymbolImage.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using Drawing = std::function<void(QPainter&, qreal side, const QList<QColor>& colors)>;

QColor textColor()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

// A five-pointed star pointing up, centred on its bounding box's centre.
QPainterPath starPath(QPointF centre, qreal outerRadius)
{
    const qreal innerRadius = outerRadius * 0.5;
    // The lower points reach only cos(36°) of the radius below the centre: move down to balance.
    const qreal drop = outerRadius * (1.0 - std::cos(std::numbers::pi / 5.0)) / 2.0;
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outerRadius : innerRadius;
        const qreal angle = -std::numbers::pi / 2.0 + i * std::numbers::pi / 5.0;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + drop + radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

void fillRounded(QPainter& painter, const QPainterPath& path, const QColor& color, qreal roundness)
{
    painter.setPen(QPen(color, roundness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(path);
}

void drawStar(QPainter& painter, qreal side, const QList<QColor>& colors)
{
    const qreal radius = side / (2.0 * std::sin(2.0 * std::numbers::pi / 5.0)) * 0.92;
    fillRounded(painter, starPath(QPointF(side / 2, side / 2), radius), colors.value(0, textColor()), side / 12);
}

// A disc with a star on it: the star in the first colour, the disc in the second. With a single colour
// the disc takes it and the star is cut out of the disc.
void drawStarCircle(QPainter& painter, qreal side, const QList<QColor>& colors)
{
    const QColor disc = colors.size() >= 2 ? colors.at(1) : colors.value(0, textColor());
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(0, 0, side, side));
    if (colors.size() < 2) {
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
    }
    fillRounded(painter, starPath(QPointF(side / 2, side / 2), side * 0.3), colors.value(0), side / 16);
}

// An artist's palette with a thumb hole and four dots of paint, in its own colours unless a first
// palette colour is given for the board.
void drawPaintPalette(QPainter& painter, qreal side, const QList<QColor>& colors)
{
    QPainterPath board;
    board.addEllipse(QRectF(0, side * 0.08, side, side * 0.84));
    QPainterPath hole;
    hole.addEllipse(QRectF(side * 0.58, side * 0.56, side * 0.2, side * 0.18));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.value(0, QColor(0xC8, 0x92, 0x5A)));
    painter.drawPath(board.subtracted(hole));

    const QColor paints[]
        = { QColor(0xE5, 0x3B, 0x2F), QColor(0xF4, 0xC4, 0x30), QColor(0x3C, 0xB3, 0x4A), QColor(0x2F, 0x7B, 0xE5) };
    const QPointF centres[] = { { 0.22, 0.5 }, { 0.33, 0.27 }, { 0.55, 0.22 }, { 0.76, 0.35 } };
    const qreal dot = side * 0.17;
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(paints[i]);
        painter.drawEllipse(QPointF(centres[i].x() * side, centres[i].y() * side), dot / 2, dot / 2);
    }
}

Drawing drawingNamed(const QString& name)
{
    if (name == QLatin1StringView("star.fill")) {
        return drawStar;
    }
    if (name == QLatin1StringView("star.circle.fill")) {
        return drawStarCircle;
    }
    if (name == QLatin1StringView("paintpalette.fill")) {
        return drawPaintPalette;
    }
    return {};
}

QIcon iconNamed(const QString& name)
{
    if (name.startsWith(QLatin1StringView("custom"))) {
        for (const auto suffix : { QLatin1StringView(".svg"), QLatin1StringView(".png") }) {
            const QString path = QStringLiteral(":/symbols/") + name + suffix;
            if (QFile::exists(path)) {
                return QIcon(path);
            }
        }
        return {};
    }
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
}

} // namespace

std::optional<QImage> symbolImage(const QString& name, const SymbolConfiguration& configuration, qreal devicePixelRatio)
{
    const qreal side = configuration.pointSize;
    const int pixels = static_cast<int>(std::ceil(side * devicePixelRatio));
    if (!(side > 0) || pixels <= 0) {
        return std::nullopt;
    }
    const Drawing drawing = drawingNamed(name);
    const QIcon icon = drawing ? QIcon() : iconNamed(name);
    if (!drawing && icon.isNull()) {
        return std::nullopt;
    }
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter;
    if (!painter.begin(&image)) {
        return std::nullopt;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (drawing) {
        drawing(painter, side, configuration.paletteColors);
    } else {
        icon.paint(&painter, QRectF(0, 0, side, side).toAlignedRect());
    }
    painter.end();
    return image;
}
