// Colour codes on any text: matching every notation must not crash, and every colour read back from a
// code it wrote is the colour it was given, clamped to what a code can name.
#include "ColorCode/ColorCode.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <cmath>

using namespace ColorCode;

namespace {

double tolerance(ColorCodeType type)
{
    if (type == ColorCodeType::shortHex) {
        return 17.0 / 255;
    }
    return type == ColorCodeType::cssHSL || type == ColorCodeType::cssHSLa ? 0.02 : 0.5 / 255 + 1e-3;
}

void checkFormats(const QColor& colour, const QString& input)
{
    for (const ColorCodeType type : allColorCodeTypes) {
        const auto code = formatColorCode(type, colour);
        if (!code) {
            FuzzSupport::check(type == ColorCodeType::cssKeyword,
                QStringLiteral("no code of type %1 for %2").arg(rawValue(type)).arg(input));
            continue;
        }
        FuzzSupport::check(matchColorCode(*code, type).has_value(),
            QStringLiteral("%1 is not a code of type %2 (from %3)").arg(*code).arg(rawValue(type)).arg(input));
        const auto back = parseColorCode(*code);
        FuzzSupport::check(back.has_value(), QStringLiteral("%1 does not parse (from %2)").arg(*code, input));
        const float wanted[] = { colour.redF(), colour.greenF(), colour.blueF() };
        const float read[] = { back->redF(), back->greenF(), back->blueF() };
        for (int i = 0; i < 3; ++i) {
            const double clamped = std::clamp(double(wanted[i]), 0.0, 1.0);
            FuzzSupport::check(std::abs(read[i] - clamped) <= tolerance(type),
                QStringLiteral("%1 reads back as another colour (from %2)").arg(*code, input));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzSupport::bytes(data, size));
    for (const ColorCodeType type : allColorCodeTypes) {
        if (const auto components = matchColorCode(text, type)) {
            components->color();
        }
    }
    if (const auto colour = parseColorCode(text)) {
        checkFormats(*colour, text);
    }
    // The bytes as a colour object on the clipboard would give it: four 16-bit channels.
    if (size >= 8) {
        quint16 channels[4];
        std::memcpy(channels, data, sizeof channels);
        checkFormats(QColor::fromRgba64(channels[0], channels[1], channels[2], channels[3]), text);
    }
    return 0;
}
