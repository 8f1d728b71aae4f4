#pragma once

#include "Store/History/History.h"
#include "Widgets/AsyncRowCache.h"
#include "Widgets/ItemListModel.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMimeData>

#include <functional>
#include <memory>

class DatabaseWriter;
class FaviconFiles;
class Persistence;

// The rows of the paste stack and of the recent-histories panel: whole histories in memory, each row
// answering its text (or "No Preview"), its kind icon or favicon, and for image histories a thumbnail. The
// thumbnails and favicons are read and decoded on worker threads (AsyncRowCache) and arrive through
// rowsContentChanged. Main thread only.
class HistoryRowModel final : public ItemListModel<History> {
    Q_OBJECT

public:
    enum Role {
        PlaceholderRole = IDRole + 1, // bool: the title is empty and the row says "No Preview"
        ThumbnailRole, // QImage: an image history's thumbnail once it is loaded; null otherwise
        NumberRole, // int: the row's number from 1 when numbered rows are on and the row is among the first six
        LastRowRole, // bool: the last row
    };

    // The first this many rows carry a number.
    static constexpr int numberedRowCount = 6;
    // Thumbnails are decoded to fit this many pixels; the rows scale them down further.
    static constexpr QSize thumbnailPixels{ 1200, 80 };
    static constexpr int faviconPixels = 32;

    // `database` gives the database the histories live in; it is called on worker threads.
    HistoryRowModel(std::function<std::shared_ptr<DatabaseWriter>()> database, const Persistence& persistence,
        const FaviconFiles& favicons, QObject* parent = nullptr);

    void setNumbered(bool numbered) { m_numbered = numbered; }

    // Rows can be dragged to other programs; what a drag carries is its view's drag source's
    // (MouseSelectionTableView::setDragSource).
    void setDraggable(bool draggable) { m_draggable = draggable; }

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    // The histories of the rows, in row order; rows out of range are skipped.
    QList<History> histories(const QList<int>& rows) const;

private:
    QVariant present(const History& history, int row, int role) const;
    // The row's icon, kept for this revision of the row.
    QIcon icon(const History& history, size_t revision) const;

    bool m_numbered = false;
    bool m_draggable = false;
    struct KeptIcon {
        QIcon icon;
        size_t revision = 0;
    };
    mutable QHash<QUuid, KeptIcon> m_icons;
    mutable AsyncRowCache<QImage> m_thumbnails;
    mutable AsyncRowCache<QImage> m_favicons;
};
