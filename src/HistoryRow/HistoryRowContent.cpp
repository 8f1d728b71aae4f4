/*
 * Turns stored histories into what their rows show: the row's text, and thumbnails and favicons
 * decoded no larger than the row needs. Both loaders go history by history and return a hash keyed
 * by history id. A history whose bytes are missing, cannot be read or do not decode is left out of
 * that hash, so callers find only the entries that worked.
 */
#include "HistoryRow/HistoryRowContent.h"

#include "Database/DatabaseWriter.h"
#include "Extensions/ImageExtensions.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/RecordQueries.h"
#include "Store/UUIDText.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>

#include <optional>

namespace {

// Decodes at most what the row can show: large images are read at a reduced size where the format allows.
std::optional<QImage> decodeFitting(const QByteArray& bytes, const QSize& maximumPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    // A scaled size is set only when the reader could learn the full size and it exceeds the box;
    // e.g. 4000×3000 into 200×200 is read at 200×150, and expandedTo keeps a very thin image at
    // least one pixel each way.
    if (full.isValid() && (full.width() > maximumPixels.width() || full.height() > maximumPixels.height())) {
        reader.setScaledSize(full.scaled(maximumPixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    // A failed read gives a null QImage, which still goes on to aspectFit, whose answer decides
    // what the caller keeps.
    const QImage image = reader.read();
    return aspectFit(image, maximumPixels.width(), maximumPixels.height());
}

std::optional<QByteArray> firstImagePayload(DatabaseWriter& reader, const Persistence& persistence, const QUuid& id)
{
    // Any exception from the read or the payload lookup becomes no payload, so one broken history
    // does not end the loop in loadHistoryThumbnails.
    try {
        const auto row = reader.read([&](Database& db) { return fetchFirst<PasteboardItem>(db, imageItemsQuery(id)); });
        return row ? storedPayload(*row, persistence) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

QString historyRowText(const QString& title)
{
    // Built once; two or more line breaks in a row, with or without carriage returns, e.g.
    // "a\n\n\nb" becomes "a\nb".
    static const QRegularExpression blankLines(QStringLiteral("(\\r?\\n){2,}"));
    // Cut before trimming and replacing, so a very long title costs only the first
    // historyRowTextLength characters.
    QString text = title.left(historyRowTextLength).trimmed();
    text.replace(blankLines, QStringLiteral("\n"));
    return text;
}

QHash<QUuid, QImage> loadHistoryThumbnails(
    DatabaseWriter& reader, const Persistence& persistence, const QList<QUuid>& ids, const QSize& maximumPixels)
{
    QHash<QUuid, QImage> thumbnails;
    for (const QUuid& id : ids) {
        const auto payload = firstImagePayload(reader, persistence, id);
        if (!payload) {
            continue;
        }
        if (auto image = decodeFitting(*payload, maximumPixels)) {
            thumbnails.insert(id, std::move(*image));
        }
    }
    return thumbnails;
}

QHash<QUuid, QImage> loadHistoryFavicons(const FaviconFiles& favicons, const QList<QUuid>& ids, int pixels)
{
    QHash<QUuid, QImage> icons;
    for (const QUuid& id : ids) {
        const auto bytes = favicons.faviconData(UUIDText::uppercase(id));
        if (!bytes) {
            continue;
        }
        const std::optional<QImage> decoded = decodeFitting(*bytes, QSize(pixels, pixels));
        if (const auto icon = decoded ? resizedImage(*decoded, pixels, pixels) : std::nullopt) {
            icons.insert(id, *icon);
        }
    }
    return icons;
}
