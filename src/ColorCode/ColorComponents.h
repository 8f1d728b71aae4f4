#pragma once

#include <QColor>

namespace ColorCode {

// What one notation read from a colour code. Nothing is clamped: rgb(300,0,0) gives a red above 1
// and rgba(0,0,0,50) an alpha of 50, exactly as written.
struct ColorComponents {
    enum class Model {
        rgb, // red, green, blue, each nominally 0 to 1
        hsl, // hue as a fraction of a turn, saturation, lightness, each nominally 0 to 1
    };

    double first = 0;
    double second = 0;
    double third = 0;
    double alpha = 1;
    Model model = Model::rgb;

    bool operator==(const ColorComponents&) const = default;

    // The colour these components name. QColor cannot hold everything a code can say, so:
    // - red, green or blue above 1 survive through QColor's extended RGB (half-float channels,
    //   precise enough that every 0..999 value of rgb() formats back to itself);
    // - alpha is clamped to 0..1 (QColor refuses any other alpha); matchColorCode keeps the written one;
    // - hsl gives an HSV colour whose hue wraps at one turn and whose saturation and value are clamped
    //   to 0..1 (QColor refuses anything else);
    // - a component that is not a finite number gives an invalid colour.
    QColor color() const;
};

} // namespace ColorCode
