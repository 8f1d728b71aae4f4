#include "Store/History/HistoryListEntries.h"

#include "Database/Database.h"
#include "Database/DatabaseWriter.h"
#include "Database/RowChangeJournal.h"
#include "Extensions/ListExtensions.h"
#include "Store/History/HistoriesByID.h"
#include "Store/History/HistoryCount.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/HistoryRevision.h"
#include "Store/History/NewestHistories.h"
#include "Store/UUIDText.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <tuple>

namespace {

HistoryOrderingKey orderingKey(HistorySortOrder order)
{
    return order == HistorySortOrder::DateCopied ? HistoryOrderingKey::CopiedAt : HistoryOrderingKey::CreatedAt;
}

// historyOrdering() in memory: the newer date first, of one copy date the higher sequence, then the later row.
class NewerFirst {
public:
    explicit NewerFirst(HistorySortOrder order)
        : m_byCopy(order == HistorySortOrder::DateCopied)
    {
    }

    bool operator()(const HistoryListEntry& a, const HistoryListEntry& b) const
    {
        if (m_byCopy) {
            return std::tie(a.copiedAt, a.copySequence, a.rowID) > std::tie(b.copiedAt, b.copySequence, b.rowID);
        }
        return std::tie(a.createdAt, a.rowID) > std::tie(b.createdAt, b.rowID);
    }

private:
    bool m_byCopy;
};

// Only images and files show a picture: the metadata of the other histories is not decoded.
HistoryRowPicture rowPicture(ContentType type, QByteArrayView metadata)
{
    if (type != ContentType::Image && type != ContentType::File) {
        return {};
    }
    History history;
    history.contentType = type;
    history.metadata = HistoryMetadata::fromJson(metadata.toByteArray()).value_or(HistoryMetadata());
    return HistoryRowPicture::of(history);
}

// The traits of the history a row of the entry columns names (from column `first` on), as HistoryTraits::of()
// gives them for the whole history.
HistoryTraits entryTraits(ContentType kind, const Row& row, int first)
{
    qsizetype fileCount = 0;
    if (kind == ContentType::File) {
        const auto metadata = HistoryMetadata::fromJson(row.bytes(first + 4).toByteArray());
        fileCount = metadata && metadata->files ? metadata->files->size() : 0;
    }
    return HistoryTraits::of(kind, row.isNull(first + 5) ? QString() : row.text(first + 5), fileCount,
        row.isNull(first + 6) ? std::nullopt : std::optional(row.text(first + 6)));
}

// Ids every held entry is looked up among: a change of a few histories (a copy changes one) is compared id by
// id, since hashing a hundred thousand ids to find them costs more than the rest of the change.
class IDLookup {
public:
    static constexpr qsizetype few = 16;

    explicit IDLookup(QList<QUuid> ids)
        : m_ids(std::move(ids))
    {
        if (m_ids.size() > few) {
            m_set = QSet<QUuid>(m_ids.cbegin(), m_ids.cend());
        }
    }

    bool contains(const QUuid& id) const
    {
        if (m_ids.size() > few) {
            return m_set.contains(id);
        }
        return std::find(m_ids.cbegin(), m_ids.cend(), id) != m_ids.cend();
    }

private:
    QList<QUuid> m_ids;
    QSet<QUuid> m_set;
};

} // namespace

namespace {

// An entry from a row of entriesStatement(); none for a row no list can show.
std::optional<HistoryListEntry> entryOfRow(const Row& row)
{
    constexpr int first = 2; // after the rowid and the copy sequence
    const auto id = UUIDText::parseBytes(row.bytes(first));
    if (!id) {
        return std::nullopt; // not one of ours: no row can show it
    }
    const qint64 copiedAt = row.int64(first + 1);
    const ContentType type = ContentTypes::fromRawValue(row.int64(first + 3)).value_or(ContentType::Data);
    const QByteArrayView metadata = row.bytes(first + 4);
    return HistoryListEntry{ *id, historyRevision(copiedAt, qHash(metadata)), entryTraits(type, row, first), copiedAt,
        row.int64(first + 2), rowPicture(type, metadata), row.int64(0), row.int64(1) };
}

// The rowid, the copy sequence and the entry columns of every history or of the rows the condition names.
// The title is read only where it may be a link the program opens (which starts with one of its schemes, in any
// case) or is a colour's code, and then only its start: a long text is not copied to learn that. The source
// address is the one member of the metadata every row needs; the metadata of files is read whole (fileCount).
SqlStatement entriesStatement(
    const std::optional<SqlExpression>& rows = std::nullopt, const QString& orderAndLimit = {})
{
    using C = History::TableColumns;
    QString sql = QStringLiteral(
        "SELECT rowid, %8, %1, %2, %3, %4, %5, "
        "CASE WHEN %4 = ? THEN %6 WHEN %6 LIKE ? OR %6 LIKE ? OR %6 LIKE ? THEN substr(%6, 1, ?) END, "
        "CASE WHEN instr(%5, ?) > 0 AND json_valid(%5) AND json_type(%5, ?) = 'text' THEN json_extract(%5, ?) END "
        "FROM %7")
                      .arg(C::id.quotedName(), C::copiedAt.quotedName(), C::createdAt.quotedName(),
                          C::contentType.quotedName(), C::metadata.quotedName(), C::title.quotedName(),
                          Column::quotedIdentifier(History::table().name), C::copySequence.quotedName());
    const QString sourcePath = QStringLiteral("$.sourceURL");
    QList<SqlValue> arguments{ SqlValue(ContentTypes::rawValue(ContentType::Color)), SqlValue(QStringLiteral("http:%")),
        SqlValue(QStringLiteral("https:%")), SqlValue(QStringLiteral("mailto:%")), SqlValue(qint64(linkTitleLength)),
        SqlValue(QStringLiteral("\"sourceURL\"")), SqlValue(sourcePath), SqlValue(sourcePath) };
    if (rows) {
        sql += QStringLiteral(" WHERE ") + rows->sql;
        arguments.append(rows->arguments);
    }
    if (!orderAndLimit.isEmpty()) {
        sql += QLatin1Char(' ') + orderAndLimit;
    }
    return { sql, arguments };
}

} // namespace

namespace {

using RowIDs = QList<std::pair<qint64, QUuid>>;

RowIDs::iterator rowPosition(RowIDs& rows, qint64 rowID)
{
    return std::lower_bound(rows.begin(), rows.end(), rowID, [](const auto& row, qint64 id) { return row.first < id; });
}

// The id the row holds and the row now holds `id`; a null id when the row was not known.
QUuid exchangeIDOfRow(RowIDs& rows, qint64 rowID, const QUuid& id)
{
    if (rows.empty() || rows.back().first < rowID) {
        rows.emplace_back(rowID, id); // a new row: almost always the newest
        return {};
    }
    const auto position = rowPosition(rows, rowID);
    if (position != rows.end() && position->first == rowID) {
        return std::exchange(position->second, id);
    }
    rows.emplace(position, rowID, id);
    return {};
}

// Forgets the rows (in ascending order) and gives them with the ids they held, in one pass over the rows after the
// first. Rows that lead the list (the oldest, trimmed by a copy) leave without moving the others.
RowIDs takeRows(RowIDs& rows, const QList<qint64>& sortedRowIDs)
{
    RowIDs taken;
    auto next = sortedRowIDs.cbegin();
    qsizetype leading = 0;
    while (next != sortedRowIDs.cend() && leading < rows.size() && rows.at(leading).first == *next) {
        taken.push_back(rows.at(leading++));
        ++next;
    }
    rows.remove(0, leading);
    if (next == sortedRowIDs.cend()) {
        return taken;
    }
    auto kept = rowPosition(rows, *next);
    for (auto row = kept; row != rows.end(); ++row) {
        while (next != sortedRowIDs.cend() && *next < row->first) {
            ++next;
        }
        if (next != sortedRowIDs.cend() && *next == row->first) {
            taken.push_back(*row);
        } else {
            *kept++ = std::move(*row);
        }
    }
    rows.erase(kept, rows.end());
    return taken;
}

bool byRowNumber(const HistoryListEntry& a, const HistoryListEntry& b)
{
    return a.rowID < b.rowID;
}

// The entries are held in the order of their row numbers, so that a history is found through its row number.
void keepInRowOrder(QList<HistoryListEntry>& entries, qsizetype sortedUpTo = 0)
{
    if (std::is_sorted(entries.cbegin() + sortedUpTo, entries.cend(), byRowNumber)) {
        if (sortedUpTo == 0 || sortedUpTo == entries.size()
            || !byRowNumber(entries.at(sortedUpTo), entries.at(sortedUpTo - 1))) {
            return;
        }
    }
    std::stable_sort(entries.begin(), entries.end(), byRowNumber);
}

// Whether a listing of this content type (every one without) among these matches (every one without) shows the entry.
bool isListed(const HistoryListEntry& entry, const std::optional<ContentType>& type, const QSet<QUuid>* matches)
{
    return (!type || entry.contentType() == *type) && (!matches || matches->contains(entry.id));
}

// The held entry of a history at a row number; -1 when the row holds another history or none.
qsizetype positionOfRow(const QList<HistoryListEntry>& entries, qint64 rowID, const QUuid& id)
{
    const auto found = std::lower_bound(entries.cbegin(), entries.cend(), rowID,
        [](const HistoryListEntry& entry, qint64 row) { return entry.rowID < row; });
    return found != entries.cend() && found->rowID == rowID && found->id == id ? found - entries.cbegin() : -1;
}

} // namespace

SqlStatement historyListEntriesStatement()
{
    return entriesStatement();
}

QList<HistoryListEntry> fetchHistoryListEntries(Database& db, const SqlStatement& statement)
{
    QList<HistoryListEntry> entries;
    db.forEachRow(statement.sql, statement.arguments, [&](const Row& row) {
        if (auto entry = entryOfRow(row)) {
            entries.append(*entry);
        }
    });
    return entries;
}

std::optional<HistoryEntriesPage> fetchFirstListedEntries(
    Database& db, HistorySortOrder order, qsizetype count, qint64 minimumTotal)
{
    const qint64 total = HistoryCount::fetch(db).value_or(0);
    if (total < minimumTotal || count <= 0) {
        return std::nullopt;
    }
    return HistoryEntriesPage{ fetchHistoryListEntries(db, firstListedEntriesStatement(order, count)), total };
}

SqlStatement firstListedEntriesStatement(HistorySortOrder order, qsizetype count)
{
    // The date's index is walked in order; only the rows of one second are sorted among themselves.
    QStringList terms;
    for (const Ordering& ordering : historyOrdering(orderingKey(order))) {
        terms.append(ordering.sql);
    }
    return entriesStatement(
        std::nullopt, QStringLiteral("ORDER BY %1 LIMIT %2").arg(terms.join(QStringLiteral(", "))).arg(qint64(count)));
}

HistoryEntriesFeed::HistoryEntriesFeed(DatabaseWriter& database)
    : m_journal(database.journalRowChanges(History::table().name))
{
}

HistoryEntriesUpdate HistoryEntriesFeed::read(Database& db)
{
    // Taken before the first statement, so that the read sees every change the journal names.
    const std::optional<QSet<qint64>> changed = m_journal->take();
    if (!m_complete || !changed) {
        m_complete = false;
        return readAll(db);
    }
    m_complete = false; // until this read is through
    HistoryEntriesUpdate update;
    update.complete = false;
    QSet<qint64> gone = *changed;
    QSet<QUuid> read;
    RowIDs replaced; // rows that now hold another history, with the id they held
    qsizetype newRows = 0; // rows not held before
    // Even without a change the table is read, so that the observation keeps following it.
    forEachPartOfHistoryRows(QList<qint64>(changed->begin(), changed->end()), [&](const SqlExpression& rows) {
        const SqlStatement statement = entriesStatement(rows);
        db.forEachRow(statement.sql, statement.arguments, [&](const Row& row) {
            const qint64 rowID = row.int64(0);
            gone.remove(rowID);
            const auto entry = entryOfRow(row);
            if (!entry) {
                return;
            }
            const QUuid previous = exchangeIDOfRow(m_idOfRow, rowID, entry->id);
            if (previous == entry->id) {
                update.heldRows.append({ rowID, previous }); // changed in its row: copied again, a preview arrived
            } else if (!previous.isNull()) {
                replaced.emplace_back(rowID, previous);
            }
            newRows += previous.isNull() ? 1 : 0;
            read.insert(entry->id);
            update.entries.append(*entry);
        });
    });
    QList<qint64> goneRows(gone.begin(), gone.end());
    std::sort(goneRows.begin(), goneRows.end());
    const RowIDs goneIDs = takeRows(m_idOfRow, goneRows);
    for (const auto& [rowID, id] : goneIDs) {
        // A history deleted and written again under its id moved to another row, read above.
        if (!id.isNull() && !read.contains(id)) {
            update.removed.append(id);
            update.removedRows.append(rowID);
        } else if (!id.isNull()) {
            update.heldRows.append({ rowID, id }); // written again under its id in another row, read above
        }
    }
    // Only new rows, none gone: the histories are new too (one written again under its id leaves its old row).
    update.addsOnly = newRows == update.entries.size() && goneIDs.empty() && replaced.empty();
    // A row number taken over by another history (the newest row was deleted): its former history is gone unless
    // it was written again in another row.
    for (const auto& [rowID, id] : replaced) {
        if (!read.contains(id)) {
            update.removed.append(id);
            update.removedRows.append(rowID);
        }
    }
    update.insertsAndRemovals = replaced.empty();
    m_complete = true;
    return update;
}

HistoryEntriesUpdate HistoryEntriesFeed::readAll(Database& db)
{
    m_complete = false;
    HistoryEntriesUpdate update;
    m_idOfRow.clear();
    // Sized once for every row, rather than grown through a dozen copies of a hundred thousand entries.
    const qint64 expected = std::clamp<qint64>(HistoryCount::fetch(db).value_or(0), 0, 10'000'000);
    m_idOfRow.reserve(expected);
    update.entries.reserve(expected);
    const SqlStatement statement = entriesStatement();
    db.forEachRow(statement.sql, statement.arguments, [&](const Row& row) {
        if (auto entry = entryOfRow(row)) {
            m_idOfRow.emplace_back(row.int64(0), entry->id);
            update.entries.append(*entry);
        }
    });
    // A table is read in the order of its row numbers; should the plan ever differ, the rows are put in order.
    const auto byRow = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(m_idOfRow.begin(), m_idOfRow.end(), byRow)) {
        std::sort(m_idOfRow.begin(), m_idOfRow.end(), byRow);
    }
    keepInRowOrder(update.entries);
    m_complete = true;
    return update;
}

void applyEntriesUpdate(QList<HistoryListEntry>& entries, HistoryEntriesUpdate update)
{
    if (update.complete) {
        entries = std::move(update.entries);
        makeRoomAtEnd(entries); // copies add rows with new row numbers
        return;
    }
    if (update.addsOnly) {
        const qsizetype held = entries.size();
        entries.append(std::move(update.entries));
        keepInRowOrder(entries, held);
        return;
    }
    // Every held entry is looked up among those that changed, compared one by one when they are few (IDLookup).
    constexpr qsizetype fewChanges = IDLookup::few;
    QHash<QUuid, qsizetype> changed;
    if (update.entries.size() > fewChanges) {
        for (qsizetype i = 0; i < update.entries.size(); ++i) {
            changed.insert(update.entries[i].id, i);
        }
    }
    const auto changedIndex = [&](const QUuid& id) -> qsizetype {
        if (update.entries.size() > fewChanges) {
            return changed.value(id, -1);
        }
        for (qsizetype i = 0; i < update.entries.size(); ++i) {
            if (update.entries[i].id == id) {
                return i;
            }
        }
        return -1;
    };
    const IDLookup removed(update.removed);
    std::vector<bool> placed(update.entries.size(), false);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QUuid& id = entries[i].id;
        if (removed.contains(id)) {
            continue;
        }
        if (const qsizetype found = update.entries.isEmpty() ? -1 : changedIndex(id); found >= 0) {
            entries[kept++] = update.entries[found];
            placed[found] = true;
        } else if (kept != i) {
            entries[kept++] = std::move(entries[i]);
        } else {
            ++kept;
        }
    }
    entries.resize(kept);
    for (qsizetype i = 0; i < update.entries.size(); ++i) {
        if (!placed[i]) {
            entries.append(std::move(update.entries[i]));
        }
    }
    // A history written again under its id stands in its old place with its new row number.
    keepInRowOrder(entries);
}

QList<HistoryListEntry> listedHistoryEntries(
    const QList<HistoryListEntry>& entries, HistoryList list, HistorySortOrder order, const QSet<QUuid>* matches)
{
    const std::optional<ContentType> type = historyListContentType(list);
    QList<HistoryListEntry> listed;
    listed.reserve(entries.size());
    for (const HistoryListEntry& entry : entries) {
        if (isListed(entry, type, matches)) {
            listed.append(entry);
        }
    }
    std::sort(listed.begin(), listed.end(), NewerFirst(order));
    makeRoomAtFront(listed); // a copy comes at the top
    return listed;
}

void relistHistoryEntries(QList<HistoryListEntry>& listed, const HistoryEntriesUpdate& update, HistoryList list,
    HistorySortOrder order, const QSet<QUuid>* matches)
{
    if (!update.addsOnly) {
        QList<QUuid> leavingIDs = update.removed;
        for (const HistoryListEntry& entry : update.entries) {
            leavingIDs.append(entry.id);
        }
        const IDLookup leaving(std::move(leavingIDs));
        listed.removeIf([&](const HistoryListEntry& entry) { return leaving.contains(entry.id); });
    }
    const std::optional<ContentType> type = historyListContentType(list);
    const NewerFirst newerFirst(order);
    for (const HistoryListEntry& entry : update.entries) {
        if (!isListed(entry, type, matches)) {
            continue;
        }
        const auto place = std::upper_bound(listed.begin(), listed.end(), entry, newerFirst);
        listed.insert(place, entry);
    }
}

std::optional<ListedEdit> applyInsertsAndRemovals(QList<HistoryListEntry>& entries, QList<HistoryListEntry>& listed,
    const HistoryEntriesUpdate& update, HistoryList list, HistorySortOrder order, const QSet<QUuid>* matches)
{
    if (update.complete || !update.insertsAndRemovals || update.removedRows.size() != update.removed.size()) {
        return std::nullopt;
    }
    // Everything is looked up before anything changes, so that an update that does not fit changes nothing.
    const NewerFirst newerFirst(order);
    QList<qsizetype> removedEntries;
    ListedEdit edit;
    // The history's entry leaves its row, and its place in the listing: its dates place it there, unless the
    // filter or the search left it out.
    const auto takeOut = [&](qint64 rowID, const QUuid& id) {
        const qsizetype position = positionOfRow(entries, rowID, id);
        if (position < 0) {
            return false;
        }
        removedEntries.append(position);
        const HistoryListEntry& entry = entries.at(position);
        const auto place = std::lower_bound(listed.cbegin(), listed.cend(), entry, newerFirst);
        if (place != listed.cend() && place->id == entry.id) {
            edit.removedRows.append(static_cast<int>(place - listed.cbegin()));
        }
        return true;
    };
    for (qsizetype i = 0; i < update.removed.size(); ++i) {
        if (!takeOut(update.removedRows.at(i), update.removed.at(i))) {
            return std::nullopt;
        }
    }
    // A history held before leaves its place in the listing, and its row unless it changed in that row.
    QHash<qint64, qsizetype> updatedInRow;
    for (qsizetype i = 0; i < update.entries.size(); ++i) {
        updatedInRow.insert(update.entries.at(i).rowID, i);
    }
    QList<std::pair<qsizetype, qsizetype>> inPlace; // the held entry's position, the update's entry
    std::vector<bool> changedInPlace(update.entries.size(), false);
    for (const auto& [rowID, id] : update.heldRows) {
        if (!takeOut(rowID, id)) {
            return std::nullopt;
        }
        const qsizetype changed = updatedInRow.value(rowID, -1);
        if (changed >= 0 && update.entries.at(changed).id == id) {
            inPlace.append({ removedEntries.takeLast(), changed });
            changedInPlace[changed] = true;
        }
    }
    QList<HistoryListEntry> added;
    for (qsizetype i = 0; i < update.entries.size(); ++i) {
        const HistoryListEntry& entry = update.entries.at(i);
        if (!changedInPlace[i]) {
            if (positionOfRow(entries, entry.rowID, entry.id) >= 0) {
                return std::nullopt; // held already in this row, and not told so
            }
            added.append(entry);
        }
    }

    for (const auto& [position, changed] : std::as_const(inPlace)) {
        entries[position] = update.entries.at(changed);
    }
    std::sort(removedEntries.begin(), removedEntries.end());
    removedEntries.erase(std::unique(removedEntries.begin(), removedEntries.end()), removedEntries.end());
    for (auto position = removedEntries.crbegin(); position != removedEntries.crend(); ++position) {
        removeAtShorterSide(entries, *position);
    }
    const qsizetype held = entries.size();
    entries.append(added);
    keepInRowOrder(entries, held);

    std::sort(edit.removedRows.begin(), edit.removedRows.end());
    edit.removedRows.erase(std::unique(edit.removedRows.begin(), edit.removedRows.end()), edit.removedRows.end());
    for (auto row = edit.removedRows.crbegin(); row != edit.removedRows.crend(); ++row) {
        removeAtShorterSide(listed, *row);
    }
    const std::optional<ContentType> type = historyListContentType(list);
    QList<HistoryListEntry> inserted;
    for (const HistoryListEntry& entry : update.entries) {
        if (!isListed(entry, type, matches)) {
            continue;
        }
        listed.insert(std::upper_bound(listed.cbegin(), listed.cend(), entry, newerFirst), entry);
        inserted.append(entry);
    }
    // Their rows once every one is in.
    for (const HistoryListEntry& entry : std::as_const(inserted)) {
        edit.insertedRows.append(
            static_cast<int>(std::lower_bound(listed.cbegin(), listed.cend(), entry, newerFirst) - listed.cbegin()));
    }
    std::sort(edit.insertedRows.begin(), edit.insertedRows.end());
    return edit;
}
