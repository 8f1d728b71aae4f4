#pragma once

#include "ColorCode/ColorCodeType.h"
#include "ColorCode/ColorComponents.h"
#include "ColorCode/KeywordColor.h"

#include <QColor>
#include <QString>

#include <optional>

// Colour codes written as text ("#ff8000", "rgba(0,0,0,0.5)", "hsl(120,100%,50%)", "teal") and back.
// Stateless and safe on any thread: the patterns are compiled once and only read afterwards.
namespace ColorCode {

// The colour that the whole text names, after trimming white space and line breaks at both ends;
// notations are tried in the order of allColorCodeTypes. None when no notation matches the whole text.
// See ColorComponents::color() for what QColor keeps of components outside 0..1.
std::optional<QColor> parseColorCode(const QString& text);

// The components of the text read in one notation. The whole text must match (case-sensitive, only
// U+0020 spaces where the notation allows spaces); none otherwise, and none when a number the
// notation reads is not a valid decimal ("1.2.3", ".") or a keyword is not in the table.
std::optional<ColorComponents> matchColorCode(const QString& text, ColorCodeType type);

// The colour written in one notation. Channels are first clamped to 0..1, since a code names only colours
// inside that range (an extended red of 1.2, or a negative channel, would otherwise be written as a code
// that reads back as another colour), then scaled to 0..255 and rounded half away from zero; the HSL forms
// follow from the clamped channels, so they too lie within 0..100 %. Every code it gives parses back as the
// clamped colour, within the precision of its notation. None for an invalid or CMYK colour, a channel that
// is not finite, and a keyword no row of the table has.
// QColor keeps channels in 16 bits (half-floats in extended RGB), so the rgba/hsla alpha is written
// with the decimals that precision can carry (4, or 3 for extended RGB): 0.5 stays "0.5".
std::optional<QString> formatColorCode(ColorCodeType type, const QColor& color);

} // namespace ColorCode
