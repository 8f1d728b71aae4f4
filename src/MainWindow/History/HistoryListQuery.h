#pragma once

#include "Database/DatabaseObservation.h"
#include "MainWindow/History/HistoryRowContent.h"
#include "Settings/HistoryList.h"
#include "Settings/HistorySortOrder.h"
#include "Store/History/HistoryListEntries.h"
#include "Store/History/HistoryListSearch.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class DatabaseWriter;

// What the main window's history list lists, without any widget: it observes one small entry per history and
// the ids the search matches (and, while a search too short for the search index is in the field, the start of
// every history's texts, which that search matches in memory), and lists the entries of the filter among the
// matches in the chosen order. A change of filter or order reads nothing: the entries held are listed again at
// once. The entries are read whole once, then only those of the rows writes changed, which alone are taken out
// of and put back into the listed ones. Main thread only; the reads run on the database's workers.
class HistoryListQuery final {
public:
    // `listed` is called each time the listed entries were made again (after setQuery() and after every
    // delivery of the database, once everything the query needs has arrived). A null database lists nothing
    // and never loads.
    //
    // Every history's entries take a while to read in a large history, so until they have arrived, the list of
    // every history without a search is given its first `firstPageSize` rows alone, read apart, when there are at
    // least `firstPageAbove` histories: the window shows its first screen at once.
    HistoryListQuery(std::shared_ptr<DatabaseWriter> database, std::function<void()> listed,
        qsizetype firstPageSize = 128, qint64 firstPageAbove = 5000);
    ~HistoryListQuery();

    HistoryListQuery(const HistoryListQuery&) = delete;
    HistoryListQuery& operator=(const HistoryListQuery&) = delete;

    // Lists the histories of this filter matching the search (every one without a search) in this order. The
    // entries are observed from the first call on; the same search keeps its observation going. `rowsShown`: the
    // view still shows the rows of an earlier listing (a window shown again), which it keeps until every entry
    // has arrived rather than showing the first page alone.
    void setQuery(HistoryList list, HistorySortOrder order, const std::optional<HistoryListSearch>& search,
        bool rowsShown = false);

    // Stops every observation and forgets what was read: the list is loaded, and empty, until the next query.
    void stop();

    // Whether the entries, and the matches of a search, have arrived since the query last changed what they
    // must hold. Until then listed() keeps what was listed before.
    bool isLoaded() const { return m_loaded; }
    const QList<HistoryListEntry>& listed() const { return m_listed; }
    // Whether listed() holds only the first rows of the listing, the rest to follow.
    bool isPartial() const { return m_partial; }
    // How many histories the listing holds, the rows still to follow included.
    qint64 listedCount() const { return m_partial ? m_partialTotal : m_listed.size(); }
    // The entries that changed since the last call, so that a view given listed() then only needs to look at
    // those; none when any may have (the entries were listed whole again, or too many changed).
    std::optional<QList<HistoryListEntry>> takeChanged();
    // What the one listing since the last call did, row by row, when it only added and removed histories (a copy
    // with the oldest history trimmed); none after any other listing, or several.
    std::optional<ListedEdit> takeEdit();
    // Whether the rows of the few histories a write brings in (a copy) are read with their entries, in the same
    // read: a list that shows then draws such a row whole at once, rather than empty and again once its content has
    // been loaded apart. Off at first; a hidden list has no use for them.
    void setReadsNewRows(bool reads);
    // The rows read with the entries since the last call, by history.
    QHash<QUuid, HistoryRowRead> takeReadRows();

private:
    void observeEntries();
    // Every entry, or the changes of a few.
    void entriesArrived(
        HistoryEntriesUpdate update, const QHash<QUuid, std::shared_ptr<const HistoryRowContent>>& rows);
    // Starts observing the held texts when the search needs them and the entries have arrived; stops otherwise.
    void followSearchTexts();
    // (Re)starts the search's query; one that searches the held texts waits for them.
    void startSearchQuery();
    void listEntries();
    // Keeps what a relisting changed for takeChanged() and takeEdit().
    void noteChanged(const QList<HistoryListEntry>& entries, std::optional<ListedEdit> edit);
    void noteListing(std::optional<ListedEdit> edit);
    // Reads the first rows apart while every entry is on its way, where they are listed in an order of dates.
    void startFirstPage();
    bool wantsFirstPage(HistorySortOrder order) const;

    std::shared_ptr<DatabaseWriter> m_database;
    std::function<void()> m_onListed;

    DatabaseObservation m_entriesQuery;
    bool m_observingEntries = false;
    bool m_entriesLoaded = false;
    QList<HistoryListEntry> m_entries;
    // Read on the database's workers.
    std::shared_ptr<std::atomic<bool>> m_readsNewRows = std::make_shared<std::atomic<bool>>(false);
    QHash<QUuid, HistoryRowRead> m_readRows;
    DatabaseObservation m_searchTextsQuery;
    bool m_observingSearchTexts = false;
    std::shared_ptr<const HistorySearchTexts> m_searchTexts;
    DatabaseObservation m_searchQuery;
    std::optional<HistoryListSearch> m_search;
    std::optional<QSet<QUuid>> m_matches;

    HistoryList m_list = HistoryList::All;
    HistorySortOrder m_order = HistorySortOrder::DateCopied;
    bool m_loaded = false;
    QList<HistoryListEntry> m_listed;
    std::optional<QList<HistoryListEntry>> m_changed;
    std::optional<ListedEdit> m_edit;
    int m_listingsSinceEdit = 0;

    qsizetype m_firstPageSize = 0;
    qint64 m_firstPageAbove = 0;
    DatabaseObservation m_firstPageQuery;
    bool m_partial = false;
    qint64 m_partialTotal = 0;
    bool m_rowsShown = false;
};
