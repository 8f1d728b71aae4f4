#include "MainWindow/History/HistoryListQuery.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"

#include <utility>

namespace {

// Past this many changes not yet taken (a window hidden through many copies), the view compares every entry.
constexpr qsizetype maximumChangesKept = 1024;

// The rows of at most this many new or changed histories are read with their entries; more (a drop of many files,
// an import) load as the list asks for them, as any row does.
constexpr qsizetype rowsReadWithEntries = 16;
// Rows read with the entries and not yet taken past this many are dropped: they load again when shown.
constexpr qsizetype maximumRowsKept = 256;

struct EntriesRead {
    HistoryEntriesUpdate update;
    QHash<QUuid, std::shared_ptr<const HistoryRowContent>> rows;
};

void reportDatabaseError(std::exception_ptr error)
{
    withErrorReporting([&] { std::rethrow_exception(error); });
}

} // namespace

HistoryListQuery::HistoryListQuery(std::shared_ptr<DatabaseWriter> database, std::function<void()> listed,
    qsizetype firstPageSize, qint64 firstPageAbove)
    : m_database(std::move(database))
    , m_onListed(std::move(listed))
    , m_firstPageSize(firstPageSize)
    , m_firstPageAbove(firstPageAbove)
{
}

HistoryListQuery::~HistoryListQuery() = default;

void HistoryListQuery::setQuery(
    HistoryList list, HistorySortOrder order, const std::optional<HistoryListSearch>& search, bool rowsShown)
{
    if (!m_database) {
        return;
    }
    m_list = list;
    m_order = order;
    m_rowsShown = rowsShown;
    if (search != m_search) {
        m_search = search;
        m_matches.reset();
        followSearchTexts();
        startSearchQuery();
    }
    // Asked for before every entry, so that a database reading one statement at a time reads it first.
    startFirstPage();
    observeEntries();
    listEntries();
}

void HistoryListQuery::stop()
{
    m_entriesQuery.cancel();
    m_searchTextsQuery.cancel();
    m_searchQuery.cancel();
    m_firstPageQuery.cancel();
    m_partial = false;
    m_observingEntries = false;
    m_observingSearchTexts = false;
    m_entriesLoaded = false;
    // Emptied with their memory: clear() would keep every entry's room.
    m_entries = {};
    m_readRows.clear();
    m_searchTexts.reset();
    m_matches.reset();
    m_search.reset();
    m_listed = {};
    m_changed.reset();
    noteListing(std::nullopt);
    m_loaded = true;
}

void HistoryListQuery::observeEntries()
{
    if (m_observingEntries) {
        return;
    }
    m_observingEntries = true;
    m_entriesLoaded = false;
    auto feed = std::make_shared<HistoryEntriesFeed>(*m_database);
    m_entriesQuery = m_database->observe<EntriesRead>(
        [feed, readsRows = m_readsNewRows](Database& db) {
            EntriesRead read{ feed->read(db), {} };
            const QList<HistoryListEntry>& entries = read.update.entries;
            if (readsRows->load() && !read.update.complete && !entries.isEmpty()
                && entries.size() <= rowsReadWithEntries) {
                QList<QUuid> ids;
                for (const HistoryListEntry& entry : entries) {
                    ids.append(entry.id);
                }
                read.rows = loadHistoryRows(db, ids);
            }
            return read;
        },
        [this](EntriesRead read) { entriesArrived(std::move(read.update), read.rows); }, reportDatabaseError);
}

void HistoryListQuery::setReadsNewRows(bool reads)
{
    m_readsNewRows->store(reads);
    if (!reads) {
        m_readRows.clear();
    }
}

QHash<QUuid, HistoryRowRead> HistoryListQuery::takeReadRows()
{
    return std::exchange(m_readRows, {});
}

void HistoryListQuery::entriesArrived(
    HistoryEntriesUpdate update, const QHash<QUuid, std::shared_ptr<const HistoryRowContent>>& rows)
{
    if (m_readRows.size() + rows.size() > maximumRowsKept) {
        m_readRows.clear();
    }
    for (const HistoryListEntry& entry : std::as_const(update.entries)) {
        if (const auto row = rows.constFind(entry.id); row != rows.cend()) {
            m_readRows.insert(entry.id, { entry.revision, *row });
        }
    }
    // A change of a few rows while the list holds the rows of its filter, search and order costs those rows.
    const bool relist = !update.complete && m_loaded && m_entriesLoaded;
    if (relist) {
        // A copy, with the oldest history trimmed, costs a few look-ups.
        if (auto edit = applyInsertsAndRemovals(
                m_entries, m_listed, update, m_list, m_order, m_matches ? &*m_matches : nullptr)) {
            noteChanged(update.entries, std::move(edit));
            followSearchTexts();
            if (m_onListed) {
                m_onListed();
            }
            return;
        }
        relistHistoryEntries(m_listed, update, m_list, m_order, m_matches ? &*m_matches : nullptr);
        noteChanged(update.entries, std::nullopt);
    }
    applyEntriesUpdate(m_entries, std::move(update));
    m_entriesLoaded = true;
    followSearchTexts();
    if (!relist) {
        listEntries();
    } else if (m_onListed) {
        m_onListed();
    }
}

std::optional<QList<HistoryListEntry>> HistoryListQuery::takeChanged()
{
    return std::exchange(m_changed, QList<HistoryListEntry>());
}

void HistoryListQuery::noteChanged(const QList<HistoryListEntry>& entries, std::optional<ListedEdit> edit)
{
    if (m_changed && m_changed->size() + entries.size() <= maximumChangesKept) {
        m_changed->append(entries);
    } else {
        m_changed.reset();
    }
    noteListing(std::move(edit));
}

void HistoryListQuery::noteListing(std::optional<ListedEdit> edit)
{
    m_edit = std::move(edit);
    ++m_listingsSinceEdit;
}

std::optional<ListedEdit> HistoryListQuery::takeEdit()
{
    const bool single = std::exchange(m_listingsSinceEdit, 0) == 1;
    std::optional<ListedEdit> edit = std::exchange(m_edit, std::nullopt);
    return single ? edit : std::nullopt;
}

// The texts are held only while the search needs them: reading them again after every change costs a pass over
// the whole table, which a list without such a search has no use for. They are read once the entries are, so the
// list shows first.
void HistoryListQuery::followSearchTexts()
{
    const bool needed = m_search && m_search->searchesHeldTexts();
    if (!needed) {
        m_searchTextsQuery.cancel();
        m_observingSearchTexts = false;
        m_searchTexts.reset();
        return;
    }
    if (m_observingSearchTexts || !m_entriesLoaded) {
        return;
    }
    m_observingSearchTexts = true;
    m_searchTextsQuery = m_database->observe<std::shared_ptr<const HistorySearchTexts>>(
        [statement = HistorySearchTexts::statement()](Database& db) { return fetchHistorySearchTexts(db, statement); },
        [this](std::shared_ptr<const HistorySearchTexts> texts) {
            m_searchTexts = std::move(texts);
            if (m_search && m_search->searchesHeldTexts()) {
                startSearchQuery(); // the matches listed meanwhile are those of the texts before
            }
        },
        reportDatabaseError);
}

void HistoryListQuery::startSearchQuery()
{
    m_searchQuery.cancel();
    if (!m_search || (m_search->searchesHeldTexts() && !m_searchTexts)) {
        return;
    }
    // Texts a search ignores are not kept alive by its worker.
    const auto texts = m_search->searchesHeldTexts() ? m_searchTexts : nullptr;
    m_searchQuery = m_database->observe<QSet<QUuid>>(
        [search = *m_search, texts](Database& db) { return search.fetchIDs(db, texts.get()); },
        [this](QSet<QUuid> matches) {
            m_matches = std::move(matches);
            listEntries();
        },
        reportDatabaseError);
}

bool HistoryListQuery::wantsFirstPage(HistorySortOrder order) const
{
    return !m_entriesLoaded && !m_rowsShown && m_list == HistoryList::All && !m_search && m_order == order;
}

void HistoryListQuery::startFirstPage()
{
    // One page per wait for the entries: a later change of filter or order shows what was listed meanwhile.
    if (m_firstPageSize <= 0 || !wantsFirstPage(m_order) || m_partial) {
        return;
    }
    m_firstPageQuery = m_database->observe<std::optional<HistoryEntriesPage>>(
        [order = m_order, size = m_firstPageSize, above = m_firstPageAbove](
            Database& db) { return fetchFirstListedEntries(db, order, size, above); },
        [this, order = m_order](std::optional<HistoryEntriesPage> page) {
            m_firstPageQuery.cancel(); // read once: every entry follows
            if (!page || !wantsFirstPage(order)) {
                return;
            }
            m_listed = std::move(page->entries);
            m_partialTotal = page->total;
            m_partial = true;
            m_loaded = true;
            m_changed.reset();
            noteListing(std::nullopt);
            if (m_onListed) {
                m_onListed();
            }
        },
        reportDatabaseError);
}

void HistoryListQuery::listEntries()
{
    m_loaded = m_entriesLoaded && (!m_search || m_matches);
    if (!m_loaded) {
        return;
    }
    m_firstPageQuery.cancel();
    m_partial = false;
    m_listed = listedHistoryEntries(m_entries, m_list, m_order, m_matches ? &*m_matches : nullptr);
    m_changed.reset();
    noteListing(std::nullopt);
    if (m_onListed) {
        m_onListed();
    }
}
