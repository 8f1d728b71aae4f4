#pragma once

#include <array>
#include <optional>

namespace ColorCode {

// The notations a colour code can be written in. The raw values are stored in history rows, so they
// never change; 2 to 7 are unused.
enum class ColorCodeType : int {
    hex = 1,
    hexWithAlpha = 8,
    shortHex = 9,
    cssRGB = 10,
    cssRGBa = 11,
    cssHSL = 12,
    cssHSLa = 13,
    cssKeyword = 14,
};

// Every notation, in the order parseColorCode tries them: the first that matches wins.
inline constexpr std::array<ColorCodeType, 8> allColorCodeTypes = {
    ColorCodeType::hex,
    ColorCodeType::hexWithAlpha,
    ColorCodeType::shortHex,
    ColorCodeType::cssRGB,
    ColorCodeType::cssRGBa,
    ColorCodeType::cssHSL,
    ColorCodeType::cssHSLa,
    ColorCodeType::cssKeyword,
};

constexpr int rawValue(ColorCodeType type)
{
    return static_cast<int>(type);
}

// The notation with this raw value; none for any other number.
constexpr std::optional<ColorCodeType> colorCodeTypeFromRawValue(int raw)
{
    for (const ColorCodeType type : allColorCodeTypes) {
        if (rawValue(type) == raw) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace ColorCode
