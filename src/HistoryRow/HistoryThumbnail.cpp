/*
 * Finds the optional picture for a history's row by its content type: the first stored image from
 * the database, a single file's own pixels or the desktop's cached thumbnail of it, or a link's
 * favicon. Database reads run through the DatabaseWriter's read callback, and any std::exception
 * they throw is logged at info level and turned into no image, so callers only ever see an empty
 * optional. Decoding and scaling to `maximumPixels` all go through thumbnailImage.
 */
#include "HistoryRow/HistoryThumbnail.h"

#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/ImageExtensions.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/RecordQueries.h"
#include "Store/UUIDText.h"

#include <QCryptographicHash>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace {

bool isImageOrDrawing(const std::optional<QString>& type)
{
    // An absent type is no image; drawings count through their own SVG type besides the general
    // image type.
    return type
        && (TypeRegistry::conformsTo(*type, QStringLiteral("public.image"))
            || TypeRegistry::conformsTo(*type, QStringLiteral("public.svg-image")));
}

std::optional<QUrl> firstFile(DatabaseWriter& reader, const QUuid& historyID)
{
    try {
        // Only the first file URL among the history's pasteboard items is used.
        return firstFileURL(reader.read([&](Database& db) { return fetchPasteboardItems(db, historyID); }));
    } catch (const std::exception& error) {
        qCInfo(lcInterface) << "A row's file could not be read:" << error.what();
        return std::nullopt;
    }
}

// The thumbnail the desktop's file manager made for a file, when there is one (the freedesktop thumbnail
// folder, named by the MD5 of the file's URI).
std::optional<QImage> desktopThumbnail(const QUrl& file, const QString& folder, const QSize& maximumPixels)
{
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    // The file name is the hex MD5 of the URL's encoded form plus ".png".
    const QString name
        = QString::fromLatin1(QCryptographicHash::hash(file.toEncoded(), QCryptographicHash::Md5).toHex() + ".png");
    // The large folder is tried before the normal one, so the bigger cached picture wins when both
    // exist; thumbnailImage still scales it down to `maximumPixels`.
    for (const char* size : { "large", "normal" }) {
        if (auto image = thumbnailImage(folder + u'/' + QLatin1String(size) + u'/' + name, maximumPixels)) {
            return image;
        }
    }
    return std::nullopt;
}

std::optional<QImage> fileThumbnail(
    const History& history, const HistoryThumbnailSources& sources, const QSize& maximumPixels)
{
    const auto url = firstFile(sources.reader, history.id);
    // Only a local file has a path to read, so any other URL gives no image.
    if (!url || !url->isLocalFile()) {
        return std::nullopt;
    }
    // The choice rests on the type recorded in the history's metadata, not on the file as it is
    // now.
    return isImageOrDrawing(history.metadata.uti) ? thumbnailImage(url->toLocalFile(), maximumPixels)
                                                  : desktopThumbnail(*url, sources.desktopThumbnails, maximumPixels);
}

} // namespace

std::optional<QImage> historyThumbnail(
    const History& history, const HistoryThumbnailSources& sources, const QSize& maximumPixels, int faviconPixels)
{
    switch (history.contentType) {
    case ContentType::Image:
        return storedImageThumbnail(sources.reader, sources.persistence, history.id, maximumPixels);
    case ContentType::File:
        return fileThumbnail(history, sources, maximumPixels);
    case ContentType::URL:
        // A link history gets a picture only when a favicon URL was recorded for it; the icon
        // itself is looked up by the history's id.
        return history.metadata.faviconUrl ? historyFavicon(sources.favicons, history.id, faviconPixels) : std::nullopt;
    case ContentType::Data:
    case ContentType::PlainText:
    case ContentType::RTF:
    case ContentType::Color:
        break;
    }
    return std::nullopt;
}

std::optional<QImage> storedImageThumbnail(
    DatabaseWriter& reader, const Persistence& persistence, const QUuid& historyID, const QSize& maximumPixels)
{
    std::optional<QByteArray> payload;
    try {
        const auto row
            = reader.read([&](Database& db) { return fetchFirst<PasteboardItem>(db, imageItemsQuery(historyID)); });
        // No image row, or no payload from storage, leaves `payload` empty, as does a failed read.
        payload = row ? storedPayload(*row, persistence) : std::nullopt;
    } catch (const std::exception& error) {
        qCInfo(lcInterface) << "A row's image could not be read:" << error.what();
    }
    return payload ? thumbnailImage(*payload, maximumPixels) : std::nullopt;
}

std::optional<QImage> historyFavicon(const FaviconFiles& favicons, const QUuid& historyID, int pixels)
{
    // Favicon files are keyed by the history id as uppercase text.
    const auto bytes = favicons.faviconData(UUIDText::uppercase(historyID));
    const auto decoded = bytes ? thumbnailImage(*bytes, QSize(pixels, pixels)) : std::nullopt;
    // Decoded at most `pixels` square first, then handed to resizedImage with `pixels` for both
    // sides.
    return decoded ? resizedImage(*decoded, pixels, pixels) : std::nullopt;
}
