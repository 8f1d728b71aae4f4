#include "PasteList/PasteListNewestContents.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Database/RowChangeJournal.h"
#include "HistoryRow/HistoryRowText.h"
#include "Store/History/NewestHistoriesFeed.h"
#include "Store/RecordQueries.h"
#include "Store/Snippet/SnippetActions.h"

#include <limits>
#include <utility>

namespace {

// A read that failed counts as come: nothing waits for it (the next write reads again).
constexpr quint64 failedRead = std::numeric_limits<quint64>::max();

struct SnippetsRead {
    QList<Snippet> snippets;
    quint64 commitsRead = 0;
};

} // namespace

PasteListNewestContents::PasteListNewestContents(
    std::shared_ptr<DatabaseWriter> database, std::function<void(bool histories)> arrived)
    : m_database(std::move(database))
    , m_arrived(std::move(arrived))
    , m_snippetChanges(m_database->journalRowChanges(Snippet::table().name))
{
    observeSnippets();
}

PasteListNewestContents::~PasteListNewestContents() = default;

void PasteListNewestContents::follow(HistorySortOrder order)
{
    if (m_feed && m_feed->order() == order) {
        return;
    }
    m_historiesObservation = DatabaseObservation();
    m_histories.reset();
    m_historyCommitsRead = 0;
    m_feed = std::make_shared<NewestHistoriesFeed>(*m_database, order, pasteListHistoryLimit, historyRowTextLength);
    m_historiesObservation
        = m_database->observe<NewestHistoriesFeed::Listing>([feed = m_feed](Database& db) { return feed->read(db); },
            [this](NewestHistoriesFeed::Listing listing) {
                m_histories = std::move(listing.histories);
                m_historyCommitsRead = listing.commitsRead;
                m_arrived(true);
            },
            [this](const std::exception_ptr& error) {
                withErrorReporting([&] { std::rethrow_exception(error); });
                m_histories = m_histories.value_or(QList<History>());
                m_historyCommitsRead = failedRead;
                m_arrived(true);
            });
}

std::optional<HistorySortOrder> PasteListNewestContents::order() const
{
    return m_feed ? std::optional(m_feed->order()) : std::nullopt;
}

void PasteListNewestContents::observeSnippets()
{
    const Request request
        = *pasteListRequest(QString(), PasteListFilterType::Snippets, HistorySortOrder::DateCopied).snippets;
    m_snippetsObservation = m_database->observe<SnippetsRead>(
        [request, changes = m_snippetChanges](Database& db) {
            SnippetsRead read;
            // Only the count matters: the snippets are few and read whole.
            changes->take(&read.commitsRead);
            read.snippets = fetchAll<Snippet>(db, request);
            return read;
        },
        [this](SnippetsRead read) {
            m_snippets = std::move(read.snippets);
            m_snippetCommitsRead = read.commitsRead;
            m_arrived(false);
        },
        [this](const std::exception_ptr& error) {
            withErrorReporting([&] { std::rethrow_exception(error); });
            m_snippets = m_snippets.value_or(QList<Snippet>());
            m_snippetCommitsRead = failedRead;
            m_arrived(false);
        });
}

std::optional<PasteListContents> PasteListNewestContents::contents() const
{
    if (!m_histories || !m_snippets) {
        return std::nullopt;
    }
    return PasteListContents{ *m_histories, *m_snippets };
}

bool PasteListNewestContents::isReading() const
{
    const bool histories = !m_feed || !m_histories
        || (m_historyCommitsRead != failedRead && m_feed->hasUnreadChanges(m_historyCommitsRead));
    const bool snippets = !m_snippets || *m_snippetWritesQueued > 0
        || (m_snippetCommitsRead != failedRead && m_snippetChanges->commitCount() > m_snippetCommitsRead);
    return histories || snippets;
}

std::function<void(const Snippet&)> PasteListNewestContents::snippetUseRecorder()
{
    return [this, database = m_database, queued = std::weak_ptr<int>(m_snippetWritesQueued)](const Snippet& snippet) {
        if (const std::shared_ptr<int> count = queued.lock()) {
            ++*count;
        }
        database->asyncWrite([snippet](Database& db) { markSnippetsUsed(db, { snippet }); },
            [this, queued](const std::exception_ptr& error) {
                if (error) {
                    withErrorReporting([&] { std::rethrow_exception(error); });
                }
                // The count lives as long as this object: while it can be locked, `this` is there.
                if (const std::shared_ptr<int> count = queued.lock()) {
                    --*count;
                    // The write's own read follows when it changed the snippets; a write that changed nothing, or
                    // whose read came first, lets go of the keys held for it here.
                    m_arrived(false);
                }
            });
    };
}
