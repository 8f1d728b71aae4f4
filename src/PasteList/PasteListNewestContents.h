#pragma once

#include "Database/DatabaseObservation.h"
#include "PasteList/PasteListContents.h"
#include "Settings/HistorySortOrder.h"

#include <functional>
#include <memory>
#include <optional>

class DatabaseWriter;
class NewestHistoriesFeed;
class RowChangeJournal;

// What the paste list shows without a search, kept current while the panel is hidden, so that an opening shows at
// once every copy recorded before it: the newest 500 histories as their rows show them, followed through the rows
// each write changes (NewestHistoriesFeed: a copy costs the reading of its own row, not of the long texts among
// the newest), and the 100 snippets last used, read again when snippets change. Both are read on the database's
// workers. Main thread only.
class PasteListNewestContents final {
public:
    // `arrived` is called on the main thread with each read that comes, saying whether it brought histories (a
    // read of snippets alone does not).
    PasteListNewestContents(std::shared_ptr<DatabaseWriter> database, std::function<void(bool histories)> arrived);
    ~PasteListNewestContents();

    PasteListNewestContents(const PasteListNewestContents&) = delete;
    PasteListNewestContents& operator=(const PasteListNewestContents&) = delete;

    // Follows the histories in this order: the first call, and every call with another order, starts again from
    // a whole read, and contents() has none until it came.
    void follow(HistorySortOrder order);
    std::optional<HistorySortOrder> order() const;

    // The histories and the snippets read last; none until both first came in the order followed.
    std::optional<PasteListContents> contents() const;
    // Whether a write committed before now has not reached contents() yet: its read is under way or about to
    // start. A read that fails counts as come, with what was read before.
    bool isReading() const;

    // What records a paste of a snippet: its use count and date (by which the snippets are listed) are written on
    // the database's writer thread. Until that write has come in, the snippets count as being read, so that an
    // opening meanwhile waits for the order it gives. The recorder may outlive this object, and then only writes.
    std::function<void(const Snippet&)> snippetUseRecorder();

private:
    void observeSnippets();

    std::shared_ptr<DatabaseWriter> m_database;
    std::function<void(bool)> m_arrived;
    std::shared_ptr<NewestHistoriesFeed> m_feed;
    std::shared_ptr<RowChangeJournal> m_snippetChanges;
    DatabaseObservation m_historiesObservation;
    DatabaseObservation m_snippetsObservation;
    std::optional<QList<History>> m_histories;
    std::optional<QList<Snippet>> m_snippets;
    // How many commits that changed each table the last reads that came covered.
    quint64 m_historyCommitsRead = 0;
    quint64 m_snippetCommitsRead = 0;
    // Writes of snippets queued on the database's writer and not come in yet; held by this object alone.
    std::shared_ptr<int> m_snippetWritesQueued = std::make_shared<int>(0);
};
