#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// What a link preview fetch found out about a web page.
struct LinkMetadataResult {
    // Set when the page itself could not be loaded; the other fields are then empty and nothing should
    // be stored. The text names the host only, never the full address.
    std::optional<QString> error;
    // The page's title, whitespace collapsed; none when the page has none.
    std::optional<QString> title;
    // The bytes of the largest icon the page declares, exactly as served, and the address they came from.
    // Both are set or neither.
    std::optional<QByteArray> iconData;
    std::optional<QUrl> iconURL;
};
