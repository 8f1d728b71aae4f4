#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <optional>
#include <span>

namespace ColorCode {

// One CSS colour keyword.
struct KeywordColor {
    // The CSS level that introduced the keyword.
    enum class Version { css1, css2, css3, css4 };

    int value = 0; // the colour as 0xRRGGBB
    QLatin1StringView keyword; // lower case
    std::optional<Version> version; // every row of the table has one

    bool operator==(const KeywordColor&) const = default;

    // The 141 keywords: CSS1, then CSS2, then CSS3 in ascending order of value, then CSS4. Where two
    // keywords share a value (aqua and cyan, fuchsia and magenta) the older one comes first, so a
    // value formats as the older keyword. Only the "gray" spellings are listed.
    static std::span<const KeywordColor> table();

    // The first row whose keyword equals the lower-cased text; none when no row does.
    static std::optional<KeywordColor> named(QStringView text);

    // The first row with this 0xRRGGBB value; none when no row has it.
    static std::optional<KeywordColor> withValue(int value);
};

} // namespace ColorCode
