/*
 * Picks the image a history row shows from its content type. Images and files first read the
 * history's pasteboard items through the database reader; an image is decoded from those items,
 * and a file is found as the first local file URL. Both are then fitted into the maximum size. A
 * link with a favicon URL takes its stored icon bytes, looked up by the history's id. Any other
 * type, a missing or non-local file URL, or absent icon bytes gives no image.
 */
#include "MainWindow/History/HistoryThumbnail.h"

#include "Database/DatabaseWriter.h"
#include "Extensions/ImageExtensions.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/UUIDText.h"

#include <QUrl>

namespace {

// Each call does its own read. A thumbnail calls only one of storedImage or fileImage, so it reads
// the database once.
QList<PasteboardItem> readItems(const History& history, DatabaseWriter& reader)
{
    // Only std::exception is caught. A failed fetch returns an empty item list, which the callers
    // handle the same way as a history with no items.
    try {
        return reader.read([&](Database& db) { return fetchPasteboardItems(db, history.id); });
    } catch (const std::exception&) {
        return {}; // an unreadable row shows no image
    }
}

std::optional<QImage> storedImage(const History& history, const HistoryThumbnailSources& sources, const QSize& size)
{
    const auto image = imageFromPasteboardItems(readItems(history, sources.reader), sources.persistence);
    return image ? aspectFit(*image, size.width(), size.height()) : std::nullopt;
}

std::optional<QImage> fileImage(const History& history, const HistoryThumbnailSources& sources, const QSize& size)
{
    const auto url = firstFileURL(readItems(history, sources.reader));
    if (!url || !url->isLocalFile()) {
        return std::nullopt;
    }
    // The file thumbnail is requested at the larger side of the box, then fitted into the box. For
    // example, a 120×80 box asks for 120.
    const auto image = thumbnailImage(url->toLocalFile(), std::max(size.width(), size.height()));
    return image ? aspectFit(*image, size.width(), size.height()) : std::nullopt;
}

std::optional<QImage> favicon(const History& history, const HistoryThumbnailSources& sources, int side)
{
    // Icon bytes are keyed by the history's id written as uppercase UUID text.
    const auto bytes = sources.favicons.faviconData(UUIDText::uppercase(history.id));
    if (!bytes) {
        return std::nullopt;
    }
    const QImage image = QImage::fromData(*bytes);
    return resizedImage(image, side, side);
}

} // namespace

std::optional<QImage> loadHistoryThumbnail(
    const History& history, const HistoryThumbnailSources& sources, const QSize& maximumSize, int faviconSide)
{
    switch (history.contentType) {
    case ContentType::Image:
        return storedImage(history, sources, maximumSize);
    case ContentType::File:
        return fileImage(history, sources, maximumSize);
    case ContentType::URL:
        // The favicon URL is only tested for presence here. The icon itself comes from the stored
        // favicon files.
        return history.metadata.faviconUrl ? favicon(history, sources, faviconSide) : std::nullopt;
    default:
        return std::nullopt;
    }
}
