#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

enum class SnippetContentType : qint64 {
    PlainText = 0,
    RichText = 1,
};

namespace SnippetContentTypes {

inline constexpr SnippetContentType allCases[] = { SnippetContentType::PlainText, SnippetContentType::RichText };

inline qint64 rawValue(SnippetContentType type)
{
    return static_cast<qint64>(type);
}

inline std::optional<SnippetContentType> fromRawValue(qint64 raw)
{
    if (raw == 0) {
        return SnippetContentType::PlainText;
    }
    if (raw == 1) {
        return SnippetContentType::RichText;
    }
    return std::nullopt;
}

// "Plain Text" / "Rich Text", translated.
QString title(SnippetContentType type);

} // namespace SnippetContentTypes
