#pragma once

#include "Database/Connection.h"
#include "Database/ConnectionLease.h"
#include "Database/Database.h"
#include "Database/DatabaseObservation.h"
#include "Database/RowChangeJournal.h"
#include "Database/WorkerPool.h"

#include <QHash>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class ObservationRegistry;
class ObservationState;

// A database that reads, writes in transactions and observes queries. Thread-safe; owned through shared_ptr.
// read() and write() block the caller and may be called from the main thread; asyncWrite() and observations
// run on worker threads of the database's own and report back on the main thread (through the application
// object's event loop).
class DatabaseWriter {
public:
    virtual ~DatabaseWriter();

    DatabaseWriter(const DatabaseWriter&) = delete;
    DatabaseWriter& operator=(const DatabaseWriter&) = delete;

    // The database file, empty for an in-memory database.
    virtual QString path() const = 0;

    // Runs `work` in a read transaction (one consistent snapshot) and returns its result. Exceptions from
    // `work` or SQLite (DatabaseError) propagate; the database cannot be changed from here. Inside a write on
    // the same thread, a pool reads the last committed state, and an in-memory database throws
    // std::logic_error (its one connection is taken).
    template <typename F> auto read(F&& work) -> std::remove_cvref_t<std::invoke_result_t<F&, Database&>>
    {
        return transact(&DatabaseWriter::runRead, work);
    }

    // Runs `work` in a write transaction (BEGIN IMMEDIATE) and commits; on any exception rolls back and
    // rethrows. After the commit, observations of the tables it changed fetch again. Throws std::logic_error
    // when called inside a write of the same database on the same thread.
    template <typename F> auto write(F&& work) -> std::remove_cvref_t<std::invoke_result_t<F&, Database&>>
    {
        return transact(&DatabaseWriter::runWrite, work);
    }

    // Like write(), on a worker thread, in order with the other writes. `completion` is called on the main
    // thread with nullptr on success or the exception that rolled the transaction back; without one, a failure
    // is logged.
    void asyncWrite(std::function<void(Database&)> work, std::function<void(std::exception_ptr)> completion = {});

    // Runs `fetch` at once on a worker thread, and again after every committed transaction that changed a
    // table the last fetch read. Every result goes to `onValue` on the main thread, also when it equals the
    // previous one; a failed fetch goes to `onError` (logged without one), and then any commit retries it.
    // Fetches of one observation never overlap; changes committed during a fetch cause one more afterwards.
    // `fetch` uses only the Database it is given and must not own this database (nor may the callbacks).
    template <typename T>
    DatabaseObservation observe(std::function<T(Database&)> fetch, std::function<void(T)> onValue,
        std::function<void(std::exception_ptr)> onError = {})
    {
        auto run = [fetch = std::move(fetch), onValue = std::move(onValue)](Database& database) {
            auto value = std::make_shared<T>(fetch(database));
            return std::function<void()>([onValue, value] { onValue(std::move(*value)); });
        };
        return startObservation(std::move(run), std::move(onError));
    }

    // A journal of the rows of `table` that writes change from now on: after each commit it is told of them
    // before the observations that read the table fetch again. Kept while the caller keeps it.
    std::shared_ptr<RowChangeJournal> journalRowChanges(const QString& table);

protected:
    explicit DatabaseWriter(int concurrentFetchCount);

    // A connection for reading, waited for when all are busy. Throws DatabaseError when one cannot be opened.
    virtual ConnectionLease acquireReader() = 0;
    // The writer connection, waited for while another thread writes. Throws std::logic_error when the calling
    // thread holds it already.
    virtual ConnectionLease acquireWriter() = 0;

    // Finishes the queued writes and fetches and ends the worker threads. Every subclass calls it first in its
    // destructor, while its connections still exist.
    void stopWorkers();

private:
    using Work = std::function<void(Database&)>;

    template <typename F>
    auto transact(void (DatabaseWriter::*run)(const Work&), F& work)
        -> std::remove_cvref_t<std::invoke_result_t<F&, Database&>>
    {
        using Result = std::remove_cvref_t<std::invoke_result_t<F&, Database&>>;
        if constexpr (std::is_void_v<Result>) {
            (this->*run)([&work](Database& database) { work(database); });
        } else {
            std::optional<Result> result;
            (this->*run)([&work, &result](Database& database) { result.emplace(work(database)); });
            return std::move(*result);
        }
    }

    void runRead(const Work& work);
    void runWrite(const Work& work);
    DatabaseObservation startObservation(
        std::function<std::function<void()>(Database&)> fetch, std::function<void(std::exception_ptr)> onError);
    void scheduleFetch(std::shared_ptr<ObservationState> state);
    void runFetch(const std::shared_ptr<ObservationState>& state);

    void recordInJournals(const QHash<QString, Connection::ChangedRows>& changedRows);

    std::shared_ptr<ObservationRegistry> m_observations;
    std::mutex m_journalsMutex;
    std::vector<std::weak_ptr<RowChangeJournal>> m_journals;
    WorkerPool m_writeWorker;
    WorkerPool m_fetchWorkers;
};
