#pragma once

#include "Database/SqlStatement.h"
#include "Settings/HistoryList.h"
#include "Settings/HistorySortOrder.h"
#include "Store/History/HistoryRowPicture.h"
#include "Store/History/HistoryTraits.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Database;
class DatabaseWriter;
class RowChangeJournal;

// What the main window's history list reads of every history. The list holds one small entry per history, read
// in one statement and then filtered and ordered in memory, so that a change of filter or order needs no read;
// a search finds the ids that match (HistoryListSearch). Every function here may run on any thread.

// One history as the list orders, filters and validates it: its id, a number that changes when what its row
// shows changes (its copy date or its metadata: a link preview or text recognition arriving), its two dates
// (seconds since 1970), its kind with what deciding which actions apply needs to know of it, so that the menus
// and the toolbar never read the histories, the picture its row shows, which sets the row's height, and its row
// number and copy sequence, which order histories of the same second (see historyOrdering).
struct HistoryListEntry {
    QUuid id;
    size_t revision = 0;
    HistoryTraits traits;
    qint64 copiedAt = 0;
    qint64 createdAt = 0;
    HistoryRowPicture picture;
    qint64 rowID = 0;
    qint64 copySequence = 0;

    ContentType contentType() const { return traits.kind; }

    bool operator==(const HistoryListEntry&) const = default;
};

// The statement of every history's entry: only the few columns an entry needs are read, in no order; of the
// title only what tells a link or a colour with a code, and of the metadata the source address. The program's
// one whole read of the table, made when the list first opens.
SqlStatement historyListEntriesStatement();
// The entries that statement gives. Throws DatabaseError.
QList<HistoryListEntry> fetchHistoryListEntries(Database& db, const SqlStatement& statement);

// The first entries the listing of every history gives in an order, and how many histories there are.
struct HistoryEntriesPage {
    QList<HistoryListEntry> entries;
    qint64 total = 0;
};
// The first `count` entries of listedHistoryEntries() for every history without a search, in `order`, read
// through the date's index (a screenful costs a few rows, where the whole listing reads the table); none when
// there are fewer than `minimumTotal` histories, whose whole read is quick. Throws DatabaseError.
std::optional<HistoryEntriesPage> fetchFirstListedEntries(
    Database& db, HistorySortOrder order, qsizetype count, qint64 minimumTotal);
// The statement that reads those first entries.
SqlStatement firstListedEntriesStatement(HistorySortOrder order, qsizetype count);

// What one read of the entries gives: every entry, or only what changed since the read before.
struct HistoryEntriesUpdate {
    // `entries` holds every entry; otherwise only the new and changed ones, and `removed` the histories gone.
    bool complete = true;
    QList<HistoryListEntry> entries;
    QList<QUuid> removed;
    // Not complete, and every entry is a history the reads before did not give (a copy): nothing held changes
    // or goes, so the held entries are not searched for them.
    bool addsOnly = false;
    // Not complete, no row holds another history than the reads before gave for it, every removed history is
    // named with the row it was in (`removedRows`, in the order of `removed`), and every entry's history that was
    // held before is named with the row it was held in (`heldRows`): its own row when it changed there (a history
    // copied again, which keeps its row, or a preview arriving), another when it was written again under its id in
    // a new row. A copy while the oldest history is trimmed is one too. Such an update finds what it removes and
    // what it moves through the row numbers (applyInsertsAndRemovals).
    bool insertsAndRemovals = false;
    QList<qint64> removedRows;
    QList<std::pair<qint64, QUuid>> heldRows;
};

// The entries, read whole once and from then on only for the rows writes changed (a journal of the history
// table's changes tells which), so that a copy made while the list is shown costs a row, not the table. The
// reads must run one at a time, as an observation's fetches do; any thread.
class HistoryEntriesFeed final {
public:
    // Starts journaling the history table's changes.
    explicit HistoryEntriesFeed(DatabaseWriter& database);

    // Every entry the first time and whenever more rows changed than the journal names; otherwise the changes
    // since the last read. Throws DatabaseError (the next read is then a whole one).
    HistoryEntriesUpdate read(Database& db);

private:
    HistoryEntriesUpdate readAll(Database& db);

    std::shared_ptr<RowChangeJournal> m_journal;
    bool m_complete = false;
    // Which history each row holds, to tell a deleted row's history, in the order of the row numbers: the whole
    // read meets the rows in that order and only appends, where filling a hash of every row costs a good part of
    // the read. A list, not a vector: the oldest rows, which every copy at the limit trims, leave its front without
    // the rows after them being moved.
    QList<std::pair<qint64, QUuid>> m_idOfRow;
};

// Applies an update to the entries it was read after. The entries stand in the order of their row numbers, as the
// table gives them, and stay so.
void applyEntriesUpdate(QList<HistoryListEntry>& entries, HistoryEntriesUpdate update);

// What the list shows of the entries: those of the filter's content type (every one for All) that are among
// the search's matches (every one without a search), newest copy or newest capture first, and of the same date
// the later recorded first, as historiesQuery lists them.
QList<HistoryListEntry> listedHistoryEntries(
    const QList<HistoryListEntry>& entries, HistoryList list, HistorySortOrder order, const QSet<QUuid>* matches);

// Brings `listed`, what listedHistoryEntries gave for the entries before, up to date with an update of them that
// is not complete, without sorting again: what left or changed is taken out, what is listed now goes in at its
// place.
void relistHistoryEntries(QList<HistoryListEntry>& listed, const HistoryEntriesUpdate& update, HistoryList list,
    HistorySortOrder order, const QSet<QUuid>* matches);

// What an update did to a listing, row by row: the rows that left the listing before (ascending) and those that
// came into the listing after (ascending); the other rows kept their order.
struct ListedEdit {
    QList<int> removedRows;
    QList<int> insertedRows;
};

// Applies an update of insertsAndRemovals to the entries (in the order of their row numbers, as applyEntriesUpdate
// keeps them) and to `listed`, what listedHistoryEntries gave for them, as applyEntriesUpdate and
// relistHistoryEntries would, and tells what changed in the listing. Each removed or changed history is found
// through its row number and its place in the listing through its dates, so a copy, or a history copied again, at
// a hundred thousand histories costs a few look-ups rather than passes over every entry; a history changed in its
// row leaves the listing at its old place and comes in at its new one, which may be the same. None, with nothing
// changed, when the update is of another kind or a removed history is not held at its row: the caller applies it
// as any other.
std::optional<ListedEdit> applyInsertsAndRemovals(QList<HistoryListEntry>& entries, QList<HistoryListEntry>& listed,
    const HistoryEntriesUpdate& update, HistoryList list, HistorySortOrder order, const QSet<QUuid>* matches);
