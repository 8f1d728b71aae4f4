#pragma once

#include "MainWindow/History/HistoryRowContent.h"
#include "Store/History/HistoryListEntries.h"
#include "Widgets/AsyncRowCache.h"
#include "Widgets/DiffableListModel.h"

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QImage>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class AppIconCache;
class FaviconFiles;
class Persistence;

// The main window's history list: one entry per listed history (id, revision, kind), however many there are.
// What a row shows is read for the rows the view asks about, a batch at a time on the thread pool, and kept for
// the most recently shown rows; row images (thumbnails, page icons) are made the same way in a smaller cache.
// data() never reads the database or a file. Main thread only.
class HistoryListModel final : public DiffableListModel {
    Q_OBJECT

public:
    // How many rows' content and how many row images are kept.
    static constexpr int rowCacheCapacity = 2000;
    static constexpr int thumbnailCacheCapacity = 200;
    // Page icons are this square (at a device pixel ratio of 1).
    static constexpr int faviconSide = 32;

    // Without a database every row stays empty. The icon cache (null: no application icons) must outlive the
    // model; the loads keep the database and copies of the persistence and the favicons. Pictures of video and
    // sound files come from the desktop's thumbnail folder (empty: none).
    HistoryListModel(std::shared_ptr<DatabaseWriter> database, const Persistence& persistence,
        const FaviconFiles& favicons, AppIconCache* appIcons, const QString& desktopThumbnails = {},
        QObject* parent = nullptr);
    ~HistoryListModel() override;

    // Shows these entries, as DiffableListModel::applySnapshot does. With `changed`, only those entries' traits and
    // pictures may differ from what the model was given before.
    // With `edit` too, what the change did row by row (HistoryListQuery::takeEdit()), which then costs only the rows
    // it names.
    SnapshotChanges applyEntries(const QList<HistoryListEntry>& entries,
        const QList<HistoryListEntry>* changed = nullptr, const ListedEdit* edit = nullptr);

    ContentType contentTypeAt(int row) const;
    // What deciding which actions apply to the row's history needs, as its entry gave it.
    HistoryTraits traitsAt(int row) const;
    // The picture the row shows, known from its entry (none for rows without one).
    HistoryRowPicture pictureAt(int row) const;
    // The row's content when it has been read since the row last changed; otherwise none, and it is read.
    std::shared_ptr<const HistoryRowContent> rowContent(int row) const;
    // The row's image when it has one and it has been made; otherwise none (and it is made, when the row
    // has one). Pictures are made at the size a body `availableWidth` wide shows them (HistoryRowLayout) at that
    // device pixel ratio, which the image carries.
    std::optional<QImage> thumbnail(int row, int availableWidth, qreal devicePixelRatio) const;
    QIcon contentTypeIcon(int row) const;
    QIcon applicationIcon(int row) const;

    // Repaints the rows whose content is shown, for their relative dates: a row's date is told from the clock
    // whenever it is painted or read, so a row scrolled back into view is never stale; this is for the rows
    // that stay in view while the minutes pass.
    void refreshDates(const QList<int>& rows);

    // Forgets the images of these histories (they are being deleted).
    void forgetImages(const QList<QUuid>& ids);

    // Keeps rows read elsewhere (with their entries), each for the revision it was read for.
    void keepRows(const QHash<QUuid, HistoryRowRead>& rows);

    // Whether the listed history's row content has been read, for what its row shows now, and is kept.
    bool hasRowContent(const QUuid& id) const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    QVariant rowData(int row, const QUuid& id, int role) const override;

private:
    // Where the pictures being made will show, read by the loader off the main thread.
    struct PictureArea {
        std::atomic<int> availableWidth{ 400 };
        std::atomic<double> devicePixelRatio{ 1.0 };
    };

    std::optional<SnapshotChanges> applyListedEdit(const QList<HistoryListEntry>& entries, const ListedEdit& edit);
    void rowsArrived(const QList<QUuid>& ids);
    void thumbnailsArrived(const QList<QUuid>& ids);

    std::shared_ptr<DatabaseWriter> m_database;
    AppIconCache* m_appIcons;
    // The pictures of the histories that have one (images and files), by id: looked up while rows move.
    QHash<QUuid, HistoryRowPicture> m_pictures;
    // Each row's picture in the rows' order: the view asks every row's height whenever rows are added, and a
    // look-up by id for each would cost more than the rest of that. Not used while rows move, when pictures are
    // looked up by id. Lists with room at the front, where a copy's row comes in without moving the others.
    QList<HistoryRowPicture> m_rowPictures;
    // Each row's traits in the rows' order; a hundred thousand rows would cost several times as much by id.
    QList<HistoryTraits> m_rowTraits;
    // Whether the two lists above stand in the rows' order; not while an apply moves rows.
    bool m_rowsInPlace = false;
    // The entries an apply is bringing in, meanwhile.
    const QList<HistoryListEntry>* m_applying = nullptr;
    std::shared_ptr<PictureArea> m_pictureArea = std::make_shared<PictureArea>();
    mutable QCache<QUuid, QIcon> m_typeIcons{ rowCacheCapacity };
    mutable AsyncRowCache<std::shared_ptr<const HistoryRowContent>> m_rows;
    // Each its own load, side by side on the pool: the rows shown may hold several large images to decode.
    mutable AsyncRowCache<QImage> m_thumbnails;
};
