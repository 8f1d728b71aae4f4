#pragma once

#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/History.h"
#include "Store/Persistence.h"
#include "Widgets/AsyncRowCache.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class DatabaseWriter;

// What a history's row shows that is made from files: an image history's thumbnail, a media file's
// thumbnail, a link's favicon, and the kind of a file history's files (their icon). All of it is made off
// the main thread and kept by history id, so scrolling never waits on a disk; a row without its artwork yet
// shows the plain kind icon and its text, and is repainted when the artwork arrives.
struct RowArtwork {
    // The thumbnail or the favicon, at PasteRowLayout::thumbnailPixelRatio pixels per point.
    std::optional<QImage> image;
    // A file history's files' shared type ("public.folder", "public.png", "public.data" for mixed files).
    std::optional<QString> fileKindType;
};

class PasteRowArtwork final {
public:
    // Held by the loads, which may run on after the list is gone: copies, never references.
    struct Sources {
        std::shared_ptr<DatabaseWriter> database; // the rows of images and files
        std::optional<Persistence> persistence; // payloads kept as asset files
        std::optional<FaviconFiles> favicons;
        QString thumbnailCache; // the desktop's thumbnail folder (~/.cache/thumbnails) for videos and sounds
    };

    // `onLoaded` runs on the main thread with the histories whose artwork arrived.
    PasteRowArtwork(Sources sources, std::function<void(const QList<QUuid>& ids)> onLoaded);
    ~PasteRowArtwork();
    PasteRowArtwork(const PasteRowArtwork&) = delete;
    PasteRowArtwork& operator=(const PasteRowArtwork&) = delete;

    // Whether a history's row has artwork to wait for.
    static bool needsArtwork(const History& history);

    // The histories listed now, whose artwork may be asked for; and the width of the rows' content, which
    // sizes the thumbnails (a new width forgets what was made).
    void setHistories(const QList<History>& histories);
    void setContentWidth(int width);

    // The artwork when it was made for the history as it is now (a history listed again after it changed unlisted
    // is not given what was made before); otherwise none, and it is made (when the history needs any).
    std::optional<RowArtwork> artwork(const History& history);

    // Forgets the artwork of histories whose rows changed.
    void invalidate(const QList<QUuid>& ids);

    // Makes a history's artwork now, on the calling thread.
    static RowArtwork make(const History& history, int contentWidth, const Sources& sources);

private:
    struct Jobs;

    std::shared_ptr<Jobs> m_jobs;
    AsyncRowCache<RowArtwork> m_cache;
    int m_contentWidth = 0;
};
