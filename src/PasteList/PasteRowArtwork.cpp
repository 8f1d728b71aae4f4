#include "PasteList/PasteRowArtwork.h"

#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/ImageExtensions.h"
#include "PasteList/PasteRowLayout.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/RecordQueries.h"
#include "Store/UUIDText.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>

#include <exception>

using namespace PasteRowLayout;

// The histories the loader may be asked about, and the row width, as the main thread last set them.
struct PasteRowArtwork::Jobs {
    QMutex mutex;
    QHash<QUuid, History> histories;
    int contentWidth = 0;
};

namespace {

const QString dataType = QStringLiteral("public.data");

// Decoded at no more pixels than `box` times the pixel ratio; never enlarged.
std::optional<QImage> decodedThumbnail(const QByteArray& bytes, const QSize& box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize pixels = box * thumbnailPixelRatio;
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > pixels.width() || size.height() > pixels.height())) {
        reader.setScaledSize(fittedSize(size, pixels));
    }
    const QImage image = reader.read();
    return image.isNull() ? std::nullopt : aspectFit(image, pixels.width(), pixels.height());
}

std::optional<QImage> imageHistoryThumbnail(const History& history, int width, const PasteRowArtwork::Sources& sources)
{
    const auto row = sources.database->read(
        [&](Database& db) { return fetchFirst<PasteboardItem>(db, imageItemsQuery(history.id)); });
    if (!row || !sources.persistence) {
        return std::nullopt;
    }
    const auto payload = storedPayload(*row, *sources.persistence);
    return payload ? decodedThumbnail(*payload, QSize(width, imageThumbnailMaxHeight)) : std::nullopt;
}

std::optional<QImage> favicon(const History& history, const PasteRowArtwork::Sources& sources)
{
    if (!sources.favicons) {
        return std::nullopt;
    }
    const auto bytes = sources.favicons->faviconData(UUIDText::uppercase(history.id));
    const QImage image = bytes ? QImage::fromData(*bytes) : QImage();
    constexpr int side = faviconSide * thumbnailPixelRatio;
    return image.isNull() ? std::nullopt : resizedImage(image, side, side);
}

std::optional<QString> typeOfPath(const QString& path)
{
    if (auto type = TypeRegistry::typeForFile(path)) {
        return type;
    }
    return TypeRegistry::typeForExtension(QFileInfo(path).suffix());
}

// The type every file shares; "public.data" when they differ, one is unknown, or there are none.
QString fileKindType(const QStringList& files)
{
    std::optional<QString> shared;
    for (const QString& path : files) {
        const auto type = typeOfPath(path);
        if (!type || (shared && *shared != *type)) {
            return dataType;
        }
        shared = type;
    }
    return shared.value_or(dataType);
}

// The thumbnail the desktop's file manager made for a file, when there is one (the freedesktop thumbnail
// folder, named by the MD5 of the file's URI).
std::optional<QImage> desktopThumbnail(const QUrl& file, const QString& folder)
{
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    const QString name
        = QString::fromLatin1(QCryptographicHash::hash(file.toEncoded(), QCryptographicHash::Md5).toHex() + ".png");
    for (const char* size : { "large", "normal" }) {
        if (auto image = thumbnailImage(folder + u'/' + QLatin1String(size) + u'/' + name, 512)) {
            return image;
        }
    }
    return std::nullopt;
}

std::optional<QImage> fileThumbnail(const History& history, int width, const PasteRowArtwork::Sources& sources)
{
    const auto rows = sources.database->read([&](Database& db) { return fetchPasteboardItems(db, history.id); });
    const auto url = firstFileURL(rows);
    if (!url) {
        return std::nullopt;
    }
    const QSize box = fileThumbnailSize(history, width) * thumbnailPixelRatio;
    const QString& type = *history.metadata.uti;
    auto image = TypeRegistry::conformsTo(type, QStringLiteral("public.image"))
            || TypeRegistry::conformsTo(type, QStringLiteral("public.svg-image"))
        ? thumbnailImage(url->toLocalFile(), std::max(box.width(), box.height()))
        : desktopThumbnail(*url, sources.thumbnailCache);
    return image ? aspectFit(*image, box.width(), box.height()) : std::nullopt;
}

} // namespace

PasteRowArtwork::PasteRowArtwork(Sources sources, std::function<void(const QList<QUuid>& ids)> onLoaded)
    : m_jobs(std::make_shared<Jobs>())
    , m_cache(
          [jobs = m_jobs, sources = std::move(sources)](const QList<QUuid>& ids) {
              QList<History> histories;
              int width = 0;
              {
                  QMutexLocker lock(&jobs->mutex);
                  width = jobs->contentWidth;
                  for (const QUuid& id : ids) {
                      if (const auto found = jobs->histories.constFind(id); found != jobs->histories.constEnd()) {
                          histories.append(*found);
                      }
                  }
              }
              QHash<QUuid, RowArtwork> made;
              for (const History& history : histories) {
                  made.insert(history.id, make(history, width, sources));
              }
              return made;
          },
          std::move(onLoaded), 1000)
{
}

PasteRowArtwork::~PasteRowArtwork() = default;

bool PasteRowArtwork::needsArtwork(const History& history)
{
    switch (history.contentType) {
    case ContentType::Image:
    case ContentType::File:
        return true;
    case ContentType::URL:
        return history.metadata.faviconUrl.has_value();
    default:
        return false;
    }
}

void PasteRowArtwork::setHistories(const QList<History>& histories)
{
    QHash<QUuid, History> jobs;
    for (const History& history : histories) {
        if (needsArtwork(history)) {
            jobs.insert(history.id, history);
        }
    }
    QMutexLocker lock(&m_jobs->mutex);
    m_jobs->histories = std::move(jobs);
}

void PasteRowArtwork::setContentWidth(int width)
{
    if (width == m_contentWidth) {
        return;
    }
    m_contentWidth = width;
    {
        QMutexLocker lock(&m_jobs->mutex);
        m_jobs->contentWidth = width;
    }
    m_cache.clear();
}

std::optional<RowArtwork> PasteRowArtwork::artwork(const History& history)
{
    if (!needsArtwork(history)) {
        return std::nullopt;
    }
    return m_cache.value(history.id);
}

void PasteRowArtwork::invalidate(const QList<QUuid>& ids)
{
    m_cache.invalidate(ids);
}

RowArtwork PasteRowArtwork::make(const History& history, int contentWidth, const Sources& sources)
{
    RowArtwork artwork;
    try {
        switch (history.contentType) {
        case ContentType::Image:
            artwork.image = imageHistoryThumbnail(history, contentWidth, sources);
            break;
        case ContentType::File:
            artwork.fileKindType = fileKindType(history.metadata.files.value_or(QStringList()));
            if (hasFileThumbnail(history)) {
                artwork.image = fileThumbnail(history, contentWidth, sources);
            }
            break;
        case ContentType::URL:
            artwork.image = favicon(history, sources);
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        qCWarning(lcInterface) << "The paste list could not read a row's images:" << error.what();
    }
    return artwork;
}
