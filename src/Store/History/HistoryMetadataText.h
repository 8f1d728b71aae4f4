#pragma once

#include "Extensions/StyledText.h"
#include "Store/History/History.h"

#include <optional>

// The metadata line of a history: what its rows show under the title and its preview beside the kind and
// the date. Pure functions of the history; any thread.

struct MetadataTextOptions {
    bool includesLineCount = false; // text: "%n lines • " before the characters
    bool includesFileSize = false; // image or file without a pixel size: the single file's size
    bool includesFileSizeWithDimensions = false; // image or file with a pixel size: " • <size>" after it
};

// By content type, from the title and the metadata (never textContent):
//   Data: "%n items • <total size>" for two items or more, else the total size when sizes were recorded;
//   PlainText, RTF: ["%n lines • "] "%n characters" of the title;
//   URL: the host the title's link points to (none when the title makes no URL or the URL no host);
//   Image, File: "<width> × <height>" when both are at least 1 (then [" • <single file size>"]), else
//     [<single file size>];
//   Color: "%n characters" of the title.
// None when nothing applies.
std::optional<StyledText> metadataText(const History& history, const MetadataTextOptions& options = {});

// The size of the only file, formatted as file sizes are; none unless exactly one size was recorded.
std::optional<QString> singleFileSizeText(const HistoryMetadata& metadata);
