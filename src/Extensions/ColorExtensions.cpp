#include "Extensions/ColorExtensions.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

QColor invertedColor(const QColor& color)
{
    if (!color.isValid()) {
        return QGuiApplication::palette().color(QPalette::Base);
    }
    return QColor::fromRgbF(1.0f - color.redF(), 1.0f - color.greenF(), 1.0f - color.blueF(), color.alphaF());
}

bool isSimilarColor(const QColor& color, const QColor& other, double tolerance)
{
    if (!color.isValid() || !other.isValid()) {
        return false;
    }
    const double distance = std::abs(color.redF() - other.redF()) + std::abs(color.greenF() - other.greenF())
        + std::abs(color.blueF() - other.blueF());
    return distance <= tolerance;
}

namespace {

double relativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor& color, const QColor& other)
{
    const double one = relativeLuminance(color);
    const double two = relativeLuminance(other);
    return (std::max(one, two) + 0.05) / (std::min(one, two) + 0.05);
}

QColor glyphColorOn(const QColor& background)
{
    const QColor white(Qt::white);
    return contrastRatio(white, background) >= 3.0 ? white : QColor(0x1C, 0x1C, 0x1E);
}
