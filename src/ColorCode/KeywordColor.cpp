#include "ColorCode/KeywordColor.h"

#include <QString>

#include <algorithm>
#include <array>

namespace ColorCode {

namespace {

using enum KeywordColor::Version;

constexpr KeywordColor row(int value, const char* keyword, KeywordColor::Version version)
{
    return KeywordColor{ value, QLatin1StringView(keyword), version };
}

constexpr std::array kTable = {
    row(0x000000, "black", css1),
    row(0x000080, "navy", css1),
    row(0x0000FF, "blue", css1),
    row(0x008000, "green", css1),
    row(0x00FF00, "lime", css1),
    row(0x00FFFF, "aqua", css1),
    row(0x008080, "teal", css1),
    row(0x800000, "maroon", css1),
    row(0x800080, "purple", css1),
    row(0x808000, "olive", css1),
    row(0x808080, "gray", css1),
    row(0xC0C0C0, "silver", css1),
    row(0xFF0000, "red", css1),
    row(0xFF00FF, "fuchsia", css1),
    row(0xFFFF00, "yellow", css1),
    row(0xFFFFFF, "white", css1),
    row(0xFFA500, "orange", css2),
    row(0x00008B, "darkblue", css3),
    row(0x0000CD, "mediumblue", css3),
    row(0x006400, "darkgreen", css3),
    row(0x008B8B, "darkcyan", css3),
    row(0x00BFFF, "deepskyblue", css3),
    row(0x00CED1, "darkturquoise", css3),
    row(0x00FA9A, "mediumspringgreen", css3),
    row(0x00FF7F, "springgreen", css3),
    row(0x00FFFF, "cyan", css3),
    row(0x191970, "midnightblue", css3),
    row(0x1E90FF, "dodgerblue", css3),
    row(0x20B2AA, "lightseagreen", css3),
    row(0x228B22, "forestgreen", css3),
    row(0x2E8B57, "seagreen", css3),
    row(0x2F4F4F, "darkslategray", css3),
    row(0x32CD32, "limegreen", css3),
    row(0x3CB371, "mediumseagreen", css3),
    row(0x40E0D0, "turquoise", css3),
    row(0x4169E1, "royalblue", css3),
    row(0x4682B4, "steelblue", css3),
    row(0x483D8B, "darkslateblue", css3),
    row(0x48D1CC, "mediumturquoise", css3),
    row(0x4B0082, "indigo", css3),
    row(0x556B2F, "darkolivegreen", css3),
    row(0x5F9EA0, "cadetblue", css3),
    row(0x6495ED, "cornflowerblue", css3),
    row(0x66CDAA, "mediumaquamarine", css3),
    row(0x696969, "dimgray", css3),
    row(0x6A5ACD, "slateblue", css3),
    row(0x6B8E23, "olivedrab", css3),
    row(0x708090, "slategray", css3),
    row(0x778899, "lightslategray", css3),
    row(0x7B68EE, "mediumslateblue", css3),
    row(0x7CFC00, "lawngreen", css3),
    row(0x7FFF00, "chartreuse", css3),
    row(0x7FFFD4, "aquamarine", css3),
    row(0x87CEEB, "skyblue", css3),
    row(0x87CEFA, "lightskyblue", css3),
    row(0x8A2BE2, "blueviolet", css3),
    row(0x8B0000, "darkred", css3),
    row(0x8B008B, "darkmagenta", css3),
    row(0x8B4513, "saddlebrown", css3),
    row(0x8FBC8F, "darkseagreen", css3),
    row(0x90EE90, "lightgreen", css3),
    row(0x9370DB, "mediumpurple", css3),
    row(0x9400D3, "darkviolet", css3),
    row(0x98FB98, "palegreen", css3),
    row(0x9932CC, "darkorchid", css3),
    row(0x9ACD32, "yellowgreen", css3),
    row(0xA0522D, "sienna", css3),
    row(0xA52A2A, "brown", css3),
    row(0xA9A9A9, "darkgray", css3),
    row(0xADD8E6, "lightblue", css3),
    row(0xADFF2F, "greenyellow", css3),
    row(0xAFEEEE, "paleturquoise", css3),
    row(0xB0C4DE, "lightsteelblue", css3),
    row(0xB0E0E6, "powderblue", css3),
    row(0xB22222, "firebrick", css3),
    row(0xB8860B, "darkgoldenrod", css3),
    row(0xBA55D3, "mediumorchid", css3),
    row(0xBC8F8F, "rosybrown", css3),
    row(0xBDB76B, "darkkhaki", css3),
    row(0xC71585, "mediumvioletred", css3),
    row(0xCD5C5C, "indianred", css3),
    row(0xCD853F, "peru", css3),
    row(0xD2691E, "chocolate", css3),
    row(0xD2B48C, "tan", css3),
    row(0xD3D3D3, "lightgray", css3),
    row(0xD8BFD8, "thistle", css3),
    row(0xDA70D6, "orchid", css3),
    row(0xDAA520, "goldenrod", css3),
    row(0xDB7093, "palevioletred", css3),
    row(0xDC143C, "crimson", css3),
    row(0xDCDCDC, "gainsboro", css3),
    row(0xDDA0DD, "plum", css3),
    row(0xDEB887, "burlywood", css3),
    row(0xE0FFFF, "lightcyan", css3),
    row(0xE6E6FA, "lavender", css3),
    row(0xE9967A, "darksalmon", css3),
    row(0xEE82EE, "violet", css3),
    row(0xEEE8AA, "palegoldenrod", css3),
    row(0xF08080, "lightcoral", css3),
    row(0xF0E68C, "khaki", css3),
    row(0xF0F8FF, "aliceblue", css3),
    row(0xF0FFF0, "honeydew", css3),
    row(0xF0FFFF, "azure", css3),
    row(0xF4A460, "sandybrown", css3),
    row(0xF5DEB3, "wheat", css3),
    row(0xF5F5DC, "beige", css3),
    row(0xF5F5F5, "whitesmoke", css3),
    row(0xF5FFFA, "mintcream", css3),
    row(0xF8F8FF, "ghostwhite", css3),
    row(0xFA8072, "salmon", css3),
    row(0xFAEBD7, "antiquewhite", css3),
    row(0xFAF0E6, "linen", css3),
    row(0xFAFAD2, "lightgoldenrodyellow", css3),
    row(0xFDF5E6, "oldlace", css3),
    row(0xFF00FF, "magenta", css3),
    row(0xFF1493, "deeppink", css3),
    row(0xFF4500, "orangered", css3),
    row(0xFF6347, "tomato", css3),
    row(0xFF69B4, "hotpink", css3),
    row(0xFF7F50, "coral", css3),
    row(0xFF8C00, "darkorange", css3),
    row(0xFFA07A, "lightsalmon", css3),
    row(0xFFB6C1, "lightpink", css3),
    row(0xFFC0CB, "pink", css3),
    row(0xFFD700, "gold", css3),
    row(0xFFDAB9, "peachpuff", css3),
    row(0xFFDEAD, "navajowhite", css3),
    row(0xFFE4B5, "moccasin", css3),
    row(0xFFE4C4, "bisque", css3),
    row(0xFFE4E1, "mistyrose", css3),
    row(0xFFEBCD, "blanchedalmond", css3),
    row(0xFFEFD5, "papayawhip", css3),
    row(0xFFF0F5, "lavenderblush", css3),
    row(0xFFF5EE, "seashell", css3),
    row(0xFFF8DC, "cornsilk", css3),
    row(0xFFFACD, "lemonchiffon", css3),
    row(0xFFFAF0, "floralwhite", css3),
    row(0xFFFAFA, "snow", css3),
    row(0xFFFFE0, "lightyellow", css3),
    row(0xFFFFF0, "ivory", css3),
    row(0x663399, "rebeccapurple", css4),
};

static_assert(kTable.size() == 141);

} // namespace

std::span<const KeywordColor> KeywordColor::table()
{
    return kTable;
}

std::optional<KeywordColor> KeywordColor::named(QStringView text)
{
    const QString lowered = text.toString().toLower();
    const auto found
        = std::ranges::find_if(kTable, [&](const KeywordColor& color) { return color.keyword == lowered; });
    return found == kTable.end() ? std::nullopt : std::optional(*found);
}

std::optional<KeywordColor> KeywordColor::withValue(int value)
{
    const auto found = std::ranges::find(kTable, value, &KeywordColor::value);
    return found == kTable.end() ? std::nullopt : std::optional(*found);
}

} // namespace ColorCode
