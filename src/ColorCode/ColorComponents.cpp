#include "ColorCode/ColorComponents.h"

#include <algorithm>
#include <cmath>

namespace ColorCode {

namespace {

float unitClamped(double value)
{
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

QColor colorFromHsl(double hue, double saturation, double lightness, double alpha)
{
    const double brightness = lightness + saturation * std::min(lightness, 1.0 - lightness);
    const double hsbSaturation = brightness == 0 ? 0.0 : 2.0 * (1.0 - lightness / brightness);
    const double turn = hue > 1.0 ? std::fmod(hue, 1.0) : hue;
    return QColor::fromHsvF(unitClamped(turn), unitClamped(hsbSaturation), unitClamped(brightness), unitClamped(alpha));
}

} // namespace

QColor ColorComponents::color() const
{
    if (!std::isfinite(first) || !std::isfinite(second) || !std::isfinite(third) || !std::isfinite(alpha)) {
        return QColor();
    }
    if (model == Model::hsl) {
        return colorFromHsl(first, second, third, alpha);
    }
    // fromRgbF switches to extended RGB by itself when a channel lies outside 0..1.
    return QColor::fromRgbF(
        static_cast<float>(first), static_cast<float>(second), static_cast<float>(third), unitClamped(alpha));
}

} // namespace ColorCode
