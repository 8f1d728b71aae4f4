/*
 * Row artwork is made by the loader handed to AsyncRowCache, which reads only the shared Jobs: the
 * main thread writes the listed histories that need artwork (setHistories) and the row width
 * (setContentWidth) into it under its mutex. The loader copies both under the lock, then builds
 * each artwork with make() outside it. The cache keys results by history id and revision, and a
 * new width clears it so thumbnails are remade at the new size.
 */
#include "PasteList/PasteRowArtwork.h"

#include "HistoryRow/HistoryThumbnail.h"
#include "PasteList/PasteRowLayout.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Store/History/HistoryRevision.h"

#include <QFileInfo>
#include <QMutex>

using namespace PasteRowLayout;

// The histories the loader may be asked about, and the row width, as the main thread last set them.
struct PasteRowArtwork::Jobs {
    // Guards both fields, since the loader reads them on another thread while the main thread
    // replaces them.
    QMutex mutex;
    QHash<QUuid, History> histories;
    int contentWidth = 0;
};

namespace {

const QString dataType = QStringLiteral("public.data");

std::optional<QString> typeOfPath(const QString& path)
{
    // The file's own type is tried first; only when it has none is its extension looked up.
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
        // Two PNG files give their PNG type, while a PNG and a folder give public.data; an empty
        // list leaves shared empty, so public.data too.
        if (!type || (shared && *shared != *type)) {
            return dataType;
        }
        shared = type;
    }
    return shared.value_or(dataType);
}

} // namespace

PasteRowArtwork::PasteRowArtwork(Sources sources, std::function<void(const QList<QUuid>& ids)> onLoaded)
    : m_jobs(std::make_shared<Jobs>())
    , m_cache(
          [jobs = m_jobs, sources = std::move(sources)](const QList<QUuid>& ids) {
              QList<History> histories;
              int width = 0;
              {
                  // Ids not among the listed histories are skipped and get no entry in the result.
                  QMutexLocker lock(&jobs->mutex);
                  width = jobs->contentWidth;
                  for (const QUuid& id : ids) {
                      if (const auto found = jobs->histories.constFind(id); found != jobs->histories.constEnd()) {
                          histories.append(*found);
                      }
                  }
              }
              // Artwork is made after the lock is released, so setHistories and setContentWidth
              // never wait on disk reads.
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
    // Built outside the lock and swapped in under it, so the loader sees either the old set or the
    // new one.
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
    // An unchanged width returns early and keeps what the cache already made.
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
    // Passing the revision means artwork made for an earlier state of the same history is not
    // returned.
    return m_cache.value(history.id, historyRevision(history));
}

void PasteRowArtwork::invalidate(const QList<QUuid>& ids)
{
    m_cache.invalidate(ids);
}

RowArtwork PasteRowArtwork::make(const History& history, int contentWidth, const Sources& sources)
{
    RowArtwork artwork;
    // A file history always gets its kind; only a single media file goes on to a thumbnail.
    if (history.contentType == ContentType::File) {
        artwork.fileKindType = fileKindType(history.metadata.files.value_or(QStringList()));
        if (!hasFileThumbnail(history)) {
            return artwork;
        }
    }
    // When any source is missing, the artwork keeps no image.
    if (!sources.database || !sources.persistence || !sources.favicons) {
        return artwork;
    }
    const QSize box = history.contentType == ContentType::File ? fileThumbnailSize(history, contentWidth)
                                                               : QSize(contentWidth, imageThumbnailMaxHeight);
    const HistoryThumbnailSources from{ *sources.database, *sources.persistence, *sources.favicons,
        sources.thumbnailCache };
    // Both the box and the favicon side are multiplied by thumbnailPixelRatio, so the image
    // carries that many pixels per point.
    artwork.image = historyThumbnail(history, from, box * thumbnailPixelRatio, faviconSide * thumbnailPixelRatio);
    return artwork;
}
