#include "Store/History/HistoryMetadataText.h"

#include "Extensions/DateText.h"
#include "Extensions/DisplayHost.h"
#include "Extensions/LenientURL.h"
#include "Extensions/MetadataText.h"

#include <numeric>

namespace {

std::optional<StyledText> dataText(const HistoryMetadata& metadata)
{
    const qint64 total = std::accumulate(metadata.itemSizes.cbegin(), metadata.itemSizes.cend(), qint64(0));
    if (metadata.itemCount >= 2) {
        StyledText text(itemCountText(metadata.itemCount));
        text.append(metadataSeparator());
        text.append(StyledText(byteCountText(total)));
        return text;
    }
    if (metadata.itemSizes.isEmpty()) {
        return std::nullopt;
    }
    return StyledText(byteCountText(total));
}

std::optional<StyledText> textText(const QString& title, bool includesLineCount)
{
    StyledText text;
    if (includesLineCount) {
        text.append(StyledText(linesText(lineCount(title))));
        text.append(metadataSeparator());
    }
    text.append(StyledText(charactersText(characterCount(title))));
    return text;
}

std::optional<StyledText> linkText(const QString& title)
{
    const std::optional<QUrl> url = lenientURL(title);
    if (!url) {
        return std::nullopt;
    }
    // The title as written keeps the case of its host; a title the lenient reading had to complete is
    // shown through the completed address.
    const QString written = title.trimmed();
    const std::optional<QString> host
        = displayHost(QUrl(written).scheme().isEmpty() ? url->toString(QUrl::FullyEncoded) : written);
    return host ? std::optional(StyledText(*host)) : std::nullopt;
}

std::optional<StyledText> dimensionsText(const HistoryMetadata& metadata, const MetadataTextOptions& options)
{
    const std::optional<QString> size = singleFileSizeText(metadata);
    if (metadata.width.value_or(0) >= 1 && metadata.height.value_or(0) >= 1) {
        // Plain decimal numbers, not localized: a pixel size reads the same everywhere.
        StyledText text(QStringLiteral("%1 \u00D7 %2").arg(*metadata.width).arg(*metadata.height));
        if (options.includesFileSizeWithDimensions && size) {
            text.append(metadataSeparator());
            text.append(StyledText(*size));
        }
        return text;
    }
    if (options.includesFileSize && size) {
        return StyledText(*size);
    }
    return std::nullopt;
}

} // namespace

std::optional<StyledText> metadataText(const History& history, const MetadataTextOptions& options)
{
    switch (history.contentType) {
    case ContentType::Data:
        return dataText(history.metadata);
    case ContentType::PlainText:
    case ContentType::RTF:
        return textText(history.title, options.includesLineCount);
    case ContentType::URL:
        return linkText(history.title);
    case ContentType::Image:
    case ContentType::File:
        return dimensionsText(history.metadata, options);
    case ContentType::Color:
        return textText(history.title, false);
    }
    return std::nullopt;
}

std::optional<QString> singleFileSizeText(const HistoryMetadata& metadata)
{
    if (!metadata.fileSizes || metadata.fileSizes->size() != 1) {
        return std::nullopt;
    }
    return byteCountText(metadata.fileSizes->constFirst());
}
