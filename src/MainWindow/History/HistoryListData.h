#pragma once

#include "Database/SqlStatement.h"
#include "Extensions/StyledText.h"
#include "HistoryRow/HistoryRowText.h"
#include "HistoryRow/HistoryTraits.h"
#include "MainWindow/History/HistoryRowLayout.h"
#include "Settings/HistoryList.h"
#include "Settings/HistorySortOrder.h"
#include "Store/History/History.h"
#include "Store/History/HistorySearchTexts.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Database;
class DatabaseWriter;
class RowChangeJournal;

// What the main window's history list reads. The list holds one small entry per history, read in one
// statement and then filtered and ordered in memory, so that a change of filter or order needs no read; a
// search finds the ids that match (HistoryListSearch). What a row shows is read in batches for the rows on
// screen. Every function here may run on any thread, except where it says otherwise.

// One history as the list orders, filters and validates it: its id, a number that changes when what its row
// shows changes (its copy date or its metadata: a link preview or text recognition arriving), its two dates
// (seconds since 1970), its kind with what deciding which actions apply needs to know of it, so that the menus
// and the toolbar never read the histories, and the picture its row shows, which sets the row's height.
struct HistoryListEntry {
    QUuid id;
    size_t revision = 0;
    HistoryTraits traits;
    qint64 copiedAt = 0;
    qint64 createdAt = 0;
    HistoryRowPicture picture;

    ContentType contentType() const { return traits.kind; }

    bool operator==(const HistoryListEntry&) const = default;
};

// The statement of every history's entry: only the few columns an entry needs are read, in no order; of the
// title only what tells a link or a colour with a code, and of the metadata the source address.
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

// What one read of the entries gives: every entry, or only what changed since the read before.
struct HistoryEntriesUpdate {
    // `entries` holds every entry; otherwise only the new and changed ones, and `removed` the histories gone.
    bool complete = true;
    QList<HistoryListEntry> entries;
    QList<QUuid> removed;
    // Not complete, and every entry is a history the reads before did not give (a copy): nothing held changes
    // or goes, so the held entries are not searched for them.
    bool addsOnly = false;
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
    // the read.
    std::vector<std::pair<qint64, QUuid>> m_idOfRow;
};

// Applies an update to the entries it was read after (their order kept, new ones at the end).
void applyEntriesUpdate(QList<HistoryListEntry>& entries, HistoryEntriesUpdate update);

// The start of every history's searched texts (HistorySearchTexts::statement()), for the searches that match
// them in memory. Throws DatabaseError.
std::shared_ptr<const HistorySearchTexts> fetchHistorySearchTexts(Database& db, const SqlStatement& statement);

// The main window's search of one text: the ids of the histories matching it (historySearchFilter). When the
// search index narrows it, they are read through the index; otherwise (no term holds three characters free of
// "%" and "_") the terms are matched against the held start of the histories' texts, and only the histories
// that start cannot decide are read.
class HistoryListSearch final {
public:
    // None without search terms: every history matches. Reads the setting "extractTextFromImages" now, so it is
    // made on the main thread (inside an observation, the setting's changes make it again).
    static std::optional<HistoryListSearch> make(const QString& text);
    static std::optional<HistoryListSearch> make(const QString& text, bool extractTextFromImages);

    // Whether it searches the held texts given to fetchIDs() (which then must be searched again when they
    // change); otherwise it searches the database and ignores them.
    bool searchesHeldTexts() const { return m_terms.has_value(); }
    // The ids of the matching histories (among the held texts' when it searches them). Throws DatabaseError.
    QSet<QUuid> fetchIDs(Database& db, const HistorySearchTexts* texts) const;

    // The same terms and setting.
    bool operator==(const HistoryListSearch& other) const
    {
        return m_tokens == other.m_tokens && m_extractTextFromImages == other.m_extractTextFromImages;
    }

private:
    HistoryListSearch() = default;
    QSet<QUuid> fetchIDs(Database& db, const std::optional<QList<QUuid>>& among) const;

    QString m_text;
    QStringList m_tokens;
    bool m_extractTextFromImages = false;
    std::optional<QList<LikePattern>> m_terms;
};

// What the list shows of the entries: those of the filter's content type (every one for All) that are among
// the search's matches (every one without a search), newest copy or newest capture first, as historiesQuery
// lists them; entries of the same date keep the order they are given in.
QList<HistoryListEntry> listedHistoryEntries(
    const QList<HistoryListEntry>& entries, HistoryList list, HistorySortOrder order, const QSet<QUuid>* matches);

// Brings `listed`, what listedHistoryEntries gave for the entries before, up to date with an update of them that
// is not complete, without sorting again: what left or changed is taken out, what is listed now goes in at its
// place. An entry of the same date as others goes after them.
void relistHistoryEntries(QList<HistoryListEntry>& listed, const HistoryEntriesUpdate& update, HistoryList list,
    HistorySortOrder order, const QSet<QUuid>* matches);

// What one row shows, made from the stored history off the main thread.
struct HistoryRowContent {
    // The history with its title cut to maximumTitleLength characters (the rest is never shown); every other
    // field as stored. Not for actions: they read the whole history.
    History history;
    // The text of the row: the trimmed start of the title with blank lines folded (historyRowText); empty for a
    // title of only spaces and line breaks, and for an empty title, which shows "No Preview" (showsNoPreview).
    QString text;
    // A link's page title, shown above the link; empty when the history has none.
    QString linkTitle;
    // The kind ("Plain Text", "PNG image", "3 files") and the kind's details ("12 characters", "800 × 600").
    QString typeDescription;
    std::optional<StyledText> details;
    // Whether the row shows an image besides its text: an image's thumbnail, a single image file's thumbnail
    // or a link's page icon.
    bool hasThumbnail = false;
};

// At most this many characters of a title are prepared for a row (the row text is historyRowText's).
inline constexpr qsizetype maximumTitleLength = historyRowTextLength;

// The rows of the histories with these ids that still exist, read in one query per few hundred ids.
QHash<QUuid, std::shared_ptr<const HistoryRowContent>> loadHistoryRows(DatabaseWriter& reader, const QList<QUuid>& ids);

// Whole histories by id, in the order of the ids; ids that no longer exist are left out. Throws DatabaseError.
QList<History> fetchHistoriesByID(Database& db, const QList<QUuid>& ids);
// The same in a read of its own; an error gives none.
QList<History> fetchHistoriesByID(DatabaseWriter* reader, const QList<QUuid>& ids);
