#pragma once

#include <QtGlobal>

#include <optional>

// The kind of a recorded copy, stored as its integer raw value.
enum class ContentType : qint64 {
    Data = 0,
    PlainText = 1,
    URL = 2,
    RTF = 3,
    Image = 4,
    File = 5,
    Color = 6,
};

namespace ContentTypes {

inline constexpr ContentType allCases[] = { ContentType::Data, ContentType::PlainText, ContentType::URL,
    ContentType::RTF, ContentType::Image, ContentType::File, ContentType::Color };

inline qint64 rawValue(ContentType type)
{
    return static_cast<qint64>(type);
}

inline std::optional<ContentType> fromRawValue(qint64 raw)
{
    if (raw < 0 || raw > 6) {
        return std::nullopt;
    }
    return static_cast<ContentType>(raw);
}

} // namespace ContentTypes

// Text, link, rich-text and colour histories have a plain-text form, whether or not it holds any text: what
// copying or pasting one as plain text writes, and what a plain-text copy of several histories is made of.
inline constexpr bool hasPlainTextForm(ContentType kind)
{
    switch (kind) {
    case ContentType::PlainText:
    case ContentType::URL:
    case ContentType::RTF:
    case ContentType::Color:
        return true;
    case ContentType::Data:
    case ContentType::Image:
    case ContentType::File:
        break;
    }
    return false;
}
