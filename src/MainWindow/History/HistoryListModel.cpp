/*
 * Lists one row per history entry and gives the view what each row shows without reading the
 * database or files in data(). applyEntries turns entries into row identities for
 * DiffableListModel and then refills two per-row lists, traits and pictures, that hold the rows'
 * order. While rows move, those lists are marked out of place and lookups go by id, through the
 * entries being applied and the m_pictures hash. Row content and row images come from two
 * AsyncRowCache instances: each has a loader for a batch of ids and a callback that repaints the
 * rows that arrived. The image loader reads the width and pixel ratio that thumbnail() last stored
 * in a shared PictureArea.
 */
#include "MainWindow/History/HistoryListModel.h"

#include "Core/Clock.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/DateText.h"
#include "Extensions/ListExtensions.h"
#include "HistoryRow/HistoryPresentation.h"
#include "HistoryRow/HistoryThumbnail.h"
#include "MainWindow/History/HistoryRowLayout.h"
#include "Store/App/AppIconCache.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/HistoriesByID.h"
#include "Store/Persistence.h"

#include <QtMath>

#include <algorithm>

namespace {

using RowPointer = std::shared_ptr<const HistoryRowContent>;

// With no database the loader returns an empty hash, so no row ever gets content.
AsyncRowCache<RowPointer>::Loader rowLoader(std::shared_ptr<DatabaseWriter> database)
{
    return [database](const QList<QUuid>& ids) {
        return database ? loadHistoryRows(*database, ids) : QHash<QUuid, RowPointer>();
    };
}

// Each side is rounded up, so no pixel is lost: 300x201 at a ratio of 1.5 gives 450x302.
QSize inPixels(const QSize& size, double devicePixelRatio)
{
    return QSize(qCeil(size.width() * devicePixelRatio), qCeil(size.height() * devicePixelRatio));
}

// The loader keeps its own copies of the asset and favicon folders: it may run on after the list and the
// objects it was made from are gone.
template <typename Area>
AsyncRowCache<QImage>::Loader thumbnailLoader(std::shared_ptr<DatabaseWriter> database, const Persistence& persistence,
    const FaviconFiles& favicons, const QString& desktopThumbnails, std::shared_ptr<const Area> area)
{
    return [database, persistence, favicons, desktopThumbnails, area](const QList<QUuid>& ids) {
        QHash<QUuid, QImage> images;
        if (!database) {
            return images;
        }
        const HistoryThumbnailSources sources{ *database, persistence, favicons, desktopThumbnails };
        // Both values are read once per batch from what thumbnail() last stored, so every image in
        // a batch is made for the same width and ratio.
        const double ratio = area->devicePixelRatio.load();
        const int width = area->availableWidth.load();
        for (const History& history : fetchHistoriesByID(database.get(), ids)) {
            const QSize shown = HistoryRowLayout::pictureSize(HistoryRowPicture::of(history), width);
            // The page icon side is scaled too: 32 at a ratio of 2 asks for 64 pixels.
            auto image = historyThumbnail(
                history, sources, inPixels(shown, ratio), qCeil(HistoryListModel::faviconSide * ratio));
            // Histories that yield no image are left out, so they stay without one.
            if (image) {
                image->setDevicePixelRatio(ratio);
                images.insert(history.id, *image);
            }
        }
        return images;
    };
}

} // namespace

// m_pictureArea is declared before m_thumbnails, so it already exists when its pointer is shared
// with the image loader here.
HistoryListModel::HistoryListModel(std::shared_ptr<DatabaseWriter> database, const Persistence& persistence,
    const FaviconFiles& favicons, AppIconCache* appIcons, const QString& desktopThumbnails, QObject* parent)
    : DiffableListModel(parent)
    , m_database(database)
    , m_appIcons(appIcons)
    , m_rows(
          rowLoader(database), [this](const QList<QUuid>& ids) { rowsArrived(ids); }, rowCacheCapacity)
    , m_thumbnails(
          thumbnailLoader(
              database, persistence, favicons, desktopThumbnails, std::shared_ptr<const PictureArea>(m_pictureArea)),
          [this](const QList<QUuid>& ids) { thumbnailsArrived(ids); }, thumbnailCacheCapacity, 1)
{
    // Content, image and type icon were kept for the old revision; dropping them makes the next
    // lookup load them for the new one.
    connect(this, &DiffableListModel::rowContentWillChange, this, [this](const QList<QUuid>& ids) {
        m_rows.invalidate(ids);
        m_thumbnails.invalidate(ids);
        for (const QUuid& id : ids) {
            m_typeIcons.remove(id);
        }
    });
}

HistoryListModel::~HistoryListModel() = default;

DiffableListModel::SnapshotChanges HistoryListModel::applyEntries(
    const QList<HistoryListEntry>& entries, const QList<HistoryListEntry>* changed, const ListedEdit* edit)
{
    // The row-by-row path needs both the edit and the changed entries; when it declines, the full
    // snapshot below runs instead.
    if (edit && changed) {
        if (auto changes = applyListedEdit(entries, *edit)) {
            return *changes;
        }
    }
    QList<RowIdentity> rows;
    rows.reserve(entries.size());
    for (const HistoryListEntry& entry : entries) {
        rows.append({ entry.id, entry.revision });
    }
    // Pictures are updated in place, so that another order or filter of the same histories rebuilds nothing;
    // those of histories no longer listed go once they are the greater part.
    if (!changed && m_pictures.size() > 2 * entries.size() + 1024) {
        m_pictures.clear();
    }
    // With `changed`, only those entries are visited, and one whose picture became None is
    // removed; a full pass only adds.
    for (const HistoryListEntry& entry : changed ? *changed : entries) {
        if (entry.picture.media != HistoryRowMedia::None) {
            m_pictures.insert(entry.id, entry.picture);
        } else if (changed) {
            m_pictures.remove(entry.id);
        }
    }
    // Until the rows are in their new places every row is looked up by id.
    m_rowsInPlace = false;
    // A view asking for traits while applySnapshot moves rows finds them among these entries
    // through traitsAt.
    m_applying = &entries;
    const SnapshotChanges changes = applySnapshot(rows);
    m_applying = nullptr;
    m_rowTraits.resize(rowCount());
    m_rowPictures.resize(rowCount());
    if (changes.duplicatesDropped == 0) {
        // With no duplicates the rows stand in the entries' order, so row i takes entry i
        // directly.
        for (qsizetype row = 0; row < entries.size(); ++row) {
            m_rowTraits[row] = entries.at(row).traits;
            m_rowPictures[row] = entries.at(row).picture;
        }
    } else {
        // A history named twice is listed where it was first named.
        QHash<QUuid, qsizetype> first;
        // Walking backwards lets the earliest index win: with ids A, B, A, A maps to 0.
        for (qsizetype i = entries.size() - 1; i >= 0; --i) {
            first.insert(entries.at(i).id, i);
        }
        for (int row = 0; row < rowCount(); ++row) {
            const HistoryListEntry& entry = entries.at(first.value(idAt(row)));
            m_rowTraits[row] = entry.traits;
            m_rowPictures[row] = entry.picture;
        }
    }
    makeRoomAtFront(m_rowTraits);
    makeRoomAtFront(m_rowPictures);
    m_rowsInPlace = true;
    return changes;
}

// Only new histories come in and others go: their rows are applied one by one, the rest of the list untouched.
std::optional<DiffableListModel::SnapshotChanges> HistoryListModel::applyListedEdit(
    const QList<HistoryListEntry>& entries, const ListedEdit& edit)
{
    // With 10 rows, 1 removed and 2 inserted, the list must now hold 11 entries; otherwise the
    // edit does not describe them.
    const int newCount = rowCount() - static_cast<int>(edit.removedRows.size() - edit.insertedRows.size());
    // A row-by-row update needs per-row lists that already match the current rows.
    if (newCount != entries.size() || !m_rowsInPlace || m_rowPictures.size() != rowCount()) {
        return std::nullopt;
    }
    QList<std::pair<int, RowIdentity>> inserted;
    for (const int row : edit.insertedRows) {
        if (row < 0 || row >= entries.size()) {
            return std::nullopt;
        }
        const HistoryListEntry& entry = entries.at(row);
        inserted.append({ row, { entry.id, entry.revision } });
        if (entry.picture.media != HistoryRowMedia::None) {
            m_pictures.insert(entry.id, entry.picture);
        }
    }
    QList<QUuid> removed;
    for (const int row : edit.removedRows) {
        // A history copied again leaves its row for another: its picture stays.
        const QUuid id = idAt(row);
        // An id that is both removed and inserted has only moved, so its picture is kept in
        // m_pictures.
        if (std::none_of(inserted.cbegin(), inserted.cend(), [&id](const auto& in) { return in.second.id == id; })) {
            removed.append(id);
        }
    }
    m_rowsInPlace = false;
    m_applying = &entries;
    const std::optional<SnapshotChanges> changes = applyEdit(edit.removedRows, inserted);
    m_applying = nullptr;
    // No row moved, so the per-row lists are still in order and the caller falls back to a full
    // snapshot.
    if (!changes) {
        m_rowsInPlace = true;
        return std::nullopt;
    }
    for (const QUuid& id : std::as_const(removed)) {
        m_pictures.remove(id);
    }
    // Removing from the last index to the first means that, with removedRows in ascending order,
    // earlier removals do not shift the indices still to come.
    for (auto row = edit.removedRows.crbegin(); row != edit.removedRows.crend(); ++row) {
        removeAtShorterSide(m_rowTraits, *row);
        removeAtShorterSide(m_rowPictures, *row);
    }
    // With insertedRows in ascending order, each insert lands at its final index.
    for (const int row : edit.insertedRows) {
        m_rowTraits.insert(m_rowTraits.begin() + row, entries.at(row).traits);
        m_rowPictures.insert(m_rowPictures.begin() + row, entries.at(row).picture);
    }
    m_rowsInPlace = true;
    return changes;
}

ContentType HistoryListModel::contentTypeAt(int row) const
{
    return traitsAt(row).kind;
}

HistoryTraits HistoryListModel::traitsAt(int row) const
{
    if (m_rowsInPlace && row >= 0 && row < m_rowTraits.size()) {
        return m_rowTraits[row];
    }
    // While rows move: looked up among the entries being applied.
    const QUuid id = idAt(row);
    // Outside an apply, or for an id not among the entries, the row gets default traits.
    if (m_applying && !id.isNull()) {
        const auto found = std::find_if(
            m_applying->cbegin(), m_applying->cend(), [&id](const HistoryListEntry& entry) { return entry.id == id; });
        if (found != m_applying->cend()) {
            return found->traits;
        }
    }
    return {};
}

HistoryRowPicture HistoryListModel::pictureAt(int row) const
{
    if (m_rowsInPlace && row >= 0 && row < m_rowPictures.size()) {
        return m_rowPictures[row];
    }
    // While rows move, the picture is found by id; a history without a picture gets the default
    // one.
    return m_pictures.value(idAt(row));
}

std::shared_ptr<const HistoryRowContent> HistoryListModel::rowContent(int row) const
{
    const QUuid id = idAt(row);
    if (id.isNull()) {
        return nullptr;
    }
    // Content is returned only when it was read for the row's current revision; otherwise the
    // cache returns none and the row waits for a load.
    return m_rows.value(id, snapshot().at(row).revision).value_or(nullptr);
}

std::optional<QImage> HistoryListModel::thumbnail(int row, int availableWidth, qreal devicePixelRatio) const
{
    const RowPointer content = rowContent(row);
    if (!content || !content->hasThumbnail) {
        return std::nullopt;
    }
    // These values are stored before the lookup, so a load it starts makes images for this width
    // and ratio.
    m_pictureArea->availableWidth.store(availableWidth);
    m_pictureArea->devicePixelRatio.store(devicePixelRatio);
    return m_thumbnails.value(content->history.id, snapshot().at(row).revision);
}

QIcon HistoryListModel::contentTypeIcon(int row) const
{
    const RowPointer content = rowContent(row);
    if (!content) {
        return {};
    }
    const QUuid& id = content->history.id;
    // The icon is cached by history id and dropped when the row changes or forgetImages is called.
    if (const QIcon* icon = m_typeIcons.object(id)) {
        return *icon;
    }
    const QIcon icon = ::contentTypeIcon(content->history);
    m_typeIcons.insert(id, new QIcon(icon));
    return icon;
}

QIcon HistoryListModel::applicationIcon(int row) const
{
    const RowPointer content = rowContent(row);
    if (!content || !content->history.appID || !m_appIcons) {
        return {};
    }
    return m_appIcons->icon(*content->history.appID).value_or(QIcon());
}

void HistoryListModel::refreshDates(const QList<int>& rows)
{
    QList<QUuid> ids;
    for (const int row : rows) {
        const QUuid id = idAt(row);
        // Only rows with content held for their current revision are repainted; the others show no
        // date yet.
        if (!id.isNull() && m_rows.contains(id, snapshot().at(row).revision)) {
            ids.append(id);
        }
    }
    rowsContentChanged(ids, { Qt::DisplayRole, Qt::AccessibleTextRole });
}

void HistoryListModel::forgetImages(const QList<QUuid>& ids)
{
    m_thumbnails.invalidate(ids);
    for (const QUuid& id : ids) {
        m_typeIcons.remove(id);
    }
}

void HistoryListModel::keepRows(const QHash<QUuid, HistoryRowRead>& rows)
{
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        m_rows.insert(row.key(), row->revision, row->content);
    }
}

bool HistoryListModel::hasRowContent(const QUuid& id) const
{
    const int row = rowOf(id);
    return row >= 0 && m_rows.contains(id, snapshot().at(row).revision);
}

Qt::ItemFlags HistoryListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = DiffableListModel::flags(index);
    if (index.isValid()) {
        flags |= Qt::ItemIsDragEnabled;
    }
    return flags;
}

QVariant HistoryListModel::rowData(int row, const QUuid&, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    const RowPointer content = rowContent(row);
    if (!content) {
        return {};
    }
    // A link row shows its title above the text: "Docs" and "x" give "Docs\nx".
    const QString text = content->linkTitle.isEmpty() ? content->text : content->linkTitle + u'\n' + content->text;
    if (role == Qt::DisplayRole) {
        return text;
    }
    QStringList parts;
    if (content->history.contentType == ContentType::Image) {
        // Read by what it is, its kind and size included, as the row shows its picture in place of words.
        parts.append(historyRowAccessibleText(content->history));
    } else {
        // The parts are joined with ", " below, and the relative date is always added last.
        parts = { showsNoPreview(content->history.title) ? noPreviewText() : text, content->typeDescription };
        if (content->details) {
            parts.append(content->details->plainText());
        }
    }
    parts.append(relativeDateText(content->history.copiedAt, Clock::now()));
    return parts.join(QStringLiteral(", "));
}

void HistoryListModel::rowsArrived(const QList<QUuid>& ids)
{
    // What a row's content shows; its size comes from its entry, which did not change.
    rowsContentChanged(ids, { Qt::DisplayRole, Qt::DecorationRole, Qt::AccessibleTextRole });
}

void HistoryListModel::thumbnailsArrived(const QList<QUuid>& ids)
{
    // Only the picture changed, so only the decoration role is announced.
    rowsContentChanged(ids, { Qt::DecorationRole });
}
