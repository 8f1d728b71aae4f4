/*
 * Reads colour codes by matching the whole text against one anchored pattern per notation and
 * turning the captured groups into ColorComponents, and writes a QColor back out in any notation.
 * parseColorCode tries the notations in the order of allColorCodeTypes and stops at the first one
 * whose pattern matches and whose numbers read, so a match whose number fails falls through to the
 * next notation. Formatting clamps the channels to 0..1, then scales them to 0..255 or derives HSL
 * from them. A keyword is written only when the colour's 24-bit value matches a row of the
 * KeywordColor table exactly. The only shared state is the pattern array, built once on first use.
 */
#include "ColorCode/ColorCode.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ColorCode {

namespace {

using Model = ColorComponents::Model;

const QRegularExpression& patternFor(ColorCodeType type)
{
    // Initialised once on first call; C++ makes that initialisation thread-safe. sources[i] pairs
    // with the i-th entry of allColorCodeTypes, so the two must list the notations in the same
    // order.
    static const std::array<QRegularExpression, allColorCodeTypes.size()> patterns = [] {
        const char* const sources[] = {
            R"(#([0-9a-fA-F]{6}))",
            R"(#([0-9a-fA-F]{6})([0-9a-fA-F]{2}))",
            R"(#([0-9a-fA-F])([0-9a-fA-F])([0-9a-fA-F]))",
            R"(rgb\( *([0-9]{1,3}) *, *([0-9]{1,3}) *, *([0-9]{1,3}) *\))",
            R"(rgba\( *([0-9]{1,3}) *, *([0-9]{1,3}) *, *([0-9]{1,3}) *, *([0-9.]+) *\))",
            R"(hsl\( *([0-9]{1,3}) *, *([0-9.]+)% *, *([0-9.]+)% *\))",
            R"(hsla\( *([0-9]{1,3}) *, *([0-9.]+)% *, *([0-9.]+)% *, *([0-9.]+) *\))",
            R"([a-zA-Z]+)",
        };
        std::array<QRegularExpression, allColorCodeTypes.size()> compiled;
        for (size_t i = 0; i < compiled.size(); ++i) {
            // anchoredPattern makes only a whole-text match count; "#ff8000;" matches no notation.
            compiled[i].setPattern(QRegularExpression::anchoredPattern(QLatin1StringView(sources[i])));
            // Compile (and JIT) now, so that matching from several threads only reads the object.
            compiled[i].optimize();
        }
        return compiled;
    }();
    // The index of the type within allColorCodeTypes; a type absent from it gives the end
    // position, and at() then throws std::out_of_range.
    const auto position = std::ranges::find(allColorCodeTypes, type) - allColorCodeTypes.begin();
    return patterns.at(static_cast<size_t>(position));
}

std::optional<double> decimal(QStringView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Rejects text that is not a valid decimal ("1.2.3", "."), and any result that is infinite or
    // NaN.
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

ColorComponents rgbFromValue(unsigned value, double alpha)
{
    // Splits a 24-bit value into its three bytes: 0xff8000 gives red 255/255 = 1, green 128/255 ≈
    // 0.502, blue 0.
    return { (value >> 16) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, alpha, Model::rgb };
}

std::optional<ColorComponents> readHex(const QRegularExpressionMatch& match, ColorCodeType type)
{
    // The pattern admits only hex digits, so the conversion cannot fail. An alpha of "80" gives
    // 128/255 ≈ 0.502.
    const unsigned value = match.capturedView(1).toUInt(nullptr, 16);
    const double alpha = type == ColorCodeType::hexWithAlpha ? match.capturedView(2).toUInt(nullptr, 16) / 255.0 : 1.0;
    return rgbFromValue(value, alpha);
}

std::optional<ColorComponents> readShortHex(const QRegularExpressionMatch& match)
{
    // Each digit is divided by 15, which equals doubling it: "8" gives 8/15 ≈ 0.533, the same as
    // 0x88 = 136, and 136/255 ≈ 0.533.
    const auto digit = [&](int capture) { return match.capturedView(capture).toUInt(nullptr, 16) / 15.0; };
    return ColorComponents{ digit(1), digit(2), digit(3), 1.0, Model::rgb };
}

// rgb(), rgba(), hsl() and hsla(): three numbers scaled by their divisors, then an alpha used as written.
std::optional<ColorComponents> readFunction(const QRegularExpressionMatch& match, Model model, bool withAlpha)
{
    // For HSL, hue is a fraction of 360 and the two percentages are fractions of 100:
    // hsl(120,100%,50%) gives 0.333, 1, 0.5. Nothing is clamped, so rgb(300,0,0) keeps a red of
    // about 1.176.
    const std::array<double, 3> divisors
        = model == Model::rgb ? std::array{ 255.0, 255.0, 255.0 } : std::array{ 360.0, 100.0, 100.0 };
    std::array<double, 4> values{ 0, 0, 0, 1 };
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        const auto number = decimal(match.capturedView(i + 1));
        if (!number) {
            return std::nullopt;
        }
        // The alpha (index 3) is stored as written, without a divisor; without an alpha group it
        // stays 1.
        values[static_cast<size_t>(i)] = i < 3 ? *number / divisors[static_cast<size_t>(i)] : *number;
    }
    return ColorComponents{ values[0], values[1], values[2], values[3], model };
}

std::optional<ColorComponents> readKeyword(const QRegularExpressionMatch& match)
{
    // Capture 0 is the whole matched word.
    const auto keyword = KeywordColor::named(match.capturedView(0));
    return keyword ? std::optional(rgbFromValue(static_cast<unsigned>(keyword->value), 1.0)) : std::nullopt;
}

} // namespace

std::optional<ColorComponents> matchColorCode(const QString& text, ColorCodeType type)
{
    const QRegularExpressionMatch match = patternFor(type).match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    switch (type) {
    case ColorCodeType::hex:
    case ColorCodeType::hexWithAlpha:
        return readHex(match, type);
    case ColorCodeType::shortHex:
        return readShortHex(match);
    case ColorCodeType::cssRGB:
        return readFunction(match, Model::rgb, false);
    case ColorCodeType::cssRGBa:
        return readFunction(match, Model::rgb, true);
    case ColorCodeType::cssHSL:
        return readFunction(match, Model::hsl, false);
    case ColorCodeType::cssHSLa:
        return readFunction(match, Model::hsl, true);
    case ColorCodeType::cssKeyword:
        return readKeyword(match);
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

std::optional<QColor> parseColorCode(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const ColorCodeType type : allColorCodeTypes) {
        if (const auto components = matchColorCode(trimmed, type)) {
            const QColor color = components->color();
            // An invalid colour ends the search; later notations are not tried.
            return color.isValid() ? std::optional(color) : std::nullopt;
        }
    }
    return std::nullopt;
}

namespace {

struct Channels {
    double red;
    double green;
    double blue;
    double alpha;
};

// Red, green, blue and alpha of a colour in one of QColor's RGB-based forms (RGB, extended RGB, HSV,
// HSL), each clamped to 0..1: a code can only name a colour inside that range, and an unclamped channel
// would be written as a code that reads back as another colour (a red of 256 as the hex digits "100").
// None for an invalid or CMYK colour or a channel that is not finite.
std::optional<Channels> rgbChannels(const QColor& color)
{
    const QColor::Spec spec = color.spec();
    if (spec == QColor::Invalid || spec == QColor::Cmyk) {
        return std::nullopt;
    }
    // For HSV and HSL colours, QColor converts these reads to RGB.
    std::array<double, 4> values{ color.redF(), color.greenF(), color.blueF(), color.alphaF() };
    for (double& value : values) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        value = std::clamp(value, 0.0, 1.0);
    }
    return Channels{ values[0], values[1], values[2], values[3] };
}

// HSL lightness: (max + min) / 2 of red, green and blue.
double lightnessOf(double red, double green, double blue)
{
    // For (1, 0.5, 0): (1 + 0) / 2 = 0.5.
    return (std::max({ red, green, blue }) + std::min({ red, green, blue })) / 2.0;
}

// HSL saturation: 0 when max - min <= 0.00001, else (max - min) / (1 - |max + min - 1|), infinite when that divisor
// is 0.
double saturationOf(double red, double green, double blue)
{
    const double max = std::max({ red, green, blue });
    const double min = std::min({ red, green, blue });
    // Near-greys count as unsaturated, so formatHsl then writes a hue of 0.
    if (max - min <= 0.00001) {
        return 0;
    }
    // For (1, 0.5, 0): max - min = 1, divisor = 1 - |1 + 0 - 1| = 1, so the saturation is 1.
    const double divisor = 1.0 - std::abs(max + min - 1.0);
    return divisor == 0 ? std::numeric_limits<double>::infinity() : (max - min) / divisor;
}

long to255(double component)
{
    // Half away from zero: 0.5 × 255 = 127.5 rounds to 128.
    return std::lround(component * 255.0);
}

// The hue as a fraction of a turn. An HSV colour keeps its own; otherwise it comes from the channels.
double hueOf(const QColor& color, const Channels& c)
{
    if (color.spec() == QColor::Hsv) {
        // hsvHueF is -1 for an achromatic colour; the max turns that into 0.
        return std::max(0.0, static_cast<double>(color.hsvHueF()));
    }
    const double max = std::max({ c.red, c.green, c.blue });
    const double delta = max - std::min({ c.red, c.green, c.blue });
    if (delta <= 0) {
        return 0;
    }
    double sixths = 0;
    // For (1, 0.5, 0), red is the largest: (0.5 - 0) / 1 = 0.5 sixths, which is 0.0833 of a turn,
    // or 30°.
    if (max == c.red) {
        sixths = std::fmod((c.green - c.blue) / delta, 6.0);
    } else if (max == c.green) {
        sixths = (c.blue - c.red) / delta + 2.0;
    } else {
        sixths = (c.red - c.green) / delta + 4.0;
    }
    const double turn = sixths / 6.0;
    // fmod keeps the sign, so (1, 0, 0.5) gives -0.5 sixths, -0.0833 of a turn; adding 1 gives
    // 0.9167, or 330°.
    return turn < 0 ? turn + 1.0 : turn;
}

double roundedAlpha(const QColor& color, double alpha)
{
    // 0.50004 becomes 0.5, which %g writes as "0.5" with no trailing zeros.
    const double scale = color.spec() == QColor::ExtendedRgb ? 1e3 : 1e4;
    return std::round(alpha * scale) / scale;
}

std::optional<QString> formatHsl(const QColor& color, const Channels& c, bool withAlpha)
{
    const double saturation = saturationOf(c.red, c.green, c.blue);
    const double lightness = lightnessOf(c.red, c.green, c.blue);
    const double hue = saturation > 0 ? hueOf(color, c) : 0.0;
    // Any colour whose saturation or lightness is not finite gives no HSL code.
    if (!std::isfinite(saturation) || !std::isfinite(lightness)) {
        return std::nullopt;
    }
    const long h = std::lround(hue * 360.0);
    const long s = std::lround(saturation * 100.0);
    const long l = std::lround(lightness * 100.0);
    if (withAlpha) {
        return QString::asprintf("hsla(%ld,%ld%%,%ld%%,%g)", h, s, l, roundedAlpha(color, c.alpha));
    }
    return QString::asprintf("hsl(%ld,%ld%%,%ld%%)", h, s, l);
}

} // namespace

std::optional<QString> formatColorCode(ColorCodeType type, const QColor& color)
{
    const auto c = rgbChannels(color);
    if (!c) {
        return std::nullopt;
    }
    const long r = to255(c->red);
    const long g = to255(c->green);
    const long b = to255(c->blue);
    switch (type) {
    case ColorCodeType::hex:
        // Lower-case, two digits per channel: (255, 128, 0) gives "#ff8000".
        return QString::asprintf("#%02lx%02lx%02lx", r, g, b);
    case ColorCodeType::hexWithAlpha:
        return QString::asprintf("#%02lx%02lx%02lx%02lx", r, g, b, to255(c->alpha));
    case ColorCodeType::shortHex:
        // Each channel is divided by 16, truncating rather than rounding: (255, 128, 0) gives
        // "#f80", and 247 also gives "f".
        return QString::asprintf("#%1lx%1lx%1lx", r / 16, g / 16, b / 16);
    case ColorCodeType::cssRGB:
        return QString::asprintf("rgb(%ld,%ld,%ld)", r, g, b);
    case ColorCodeType::cssRGBa:
        return QString::asprintf("rgba(%ld,%ld,%ld,%g)", r, g, b, roundedAlpha(color, c->alpha));
    case ColorCodeType::cssHSL:
        return formatHsl(color, *c, false);
    case ColorCodeType::cssHSLa:
        return formatHsl(color, *c, true);
    case ColorCodeType::cssKeyword: {
        // Packs the three bytes into one value; only a table row with exactly that value gives a
        // keyword.
        const auto keyword
            = KeywordColor::withValue(static_cast<int>(((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF)));
        return keyword ? std::optional(QString(keyword->keyword)) : std::nullopt;
    }
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

} // namespace ColorCode
