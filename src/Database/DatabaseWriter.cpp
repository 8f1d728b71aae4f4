#include "Database/DatabaseWriter.h"

#include "Core/Logging.h"
#include "Core/MainThread.h"
#include "Database/Connection.h"
#include "Database/ObservationRegistry.h"
#include "Database/ObservationState.h"
#include "Database/Transaction.h"

#include <QCoreApplication>

namespace {

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

// Runs `call` on the main thread; an exception from it is logged, since nothing may cross the event loop.
void postToMainThread(std::function<void()> call)
{
    if (QCoreApplication::instance() == nullptr) {
        qCWarning(lcDatabase) << "No application object to hand a database result to; it is dropped";
        return;
    }
    // The application outlives every database; whether the receiver still wants the result is the call's own
    // question (a cancelled observation drops it).
    asyncOnMain(QCoreApplication::instance(), [call = std::move(call)] {
        try {
            call();
        } catch (const std::exception& exception) {
            qCWarning(lcDatabase) << "A database callback failed:" << exception.what();
        } catch (...) {
            qCWarning(lcDatabase) << "A database callback failed with an unknown exception";
        }
    });
}

// Collects the tables read between construction and take(), and stops collecting however the fetch ends.
class ReadTracking final {
public:
    explicit ReadTracking(Connection& connection)
        : m_connection(connection)
    {
        m_connection.startTrackingReads();
    }
    ~ReadTracking()
    {
        if (m_tracking) {
            m_connection.stopTrackingReads();
        }
    }
    ReadTracking(const ReadTracking&) = delete;
    ReadTracking& operator=(const ReadTracking&) = delete;

    QSet<QString> take()
    {
        m_tracking = false;
        return m_connection.stopTrackingReads();
    }

private:
    Connection& m_connection;
    bool m_tracking = true;
};

} // namespace

DatabaseWriter::DatabaseWriter(int concurrentFetchCount)
    : m_observations(std::make_shared<ObservationRegistry>())
    , m_writeWorker(1)
    , m_fetchWorkers(concurrentFetchCount)
{
}

DatabaseWriter::~DatabaseWriter()
{
    stopWorkers();
}

void DatabaseWriter::stopWorkers()
{
    // Writes first: their commits may still schedule fetches.
    m_writeWorker.stop();
    m_fetchWorkers.stop();
}

void DatabaseWriter::runRead(const Work& work)
{
    const ConnectionLease lease = acquireReader();
    Transaction transaction(lease.connection(), Transaction::Kind::Deferred);
    Database database(lease.connection());
    work(database);
    transaction.commit();
}

void DatabaseWriter::runWrite(const Work& work)
{
    QSet<QString> changedTables;
    QHash<QString, Connection::ChangedRows> changedRows;
    {
        const ConnectionLease lease = acquireWriter();
        Connection& connection = lease.connection();
        // Left over from a transaction that was rolled back.
        connection.takeChangedTables();
        connection.takeChangedRows();
        Transaction transaction(connection, Transaction::Kind::Immediate);
        Database database(connection);
        work(database);
        transaction.commit();
        changedTables = connection.takeChangedTables();
        changedRows = connection.takeChangedRows();
    }
    recordInJournals(changedRows);
    for (const auto& state : m_observations->statesToFetch(changedTables)) {
        scheduleFetch(state);
    }
}

std::shared_ptr<RowChangeJournal> DatabaseWriter::journalRowChanges(const QString& table)
{
    auto journal = std::make_shared<RowChangeJournal>(table);
    std::lock_guard lock(m_journalsMutex);
    std::erase_if(m_journals, [](const std::weak_ptr<RowChangeJournal>& kept) { return kept.expired(); });
    m_journals.push_back(journal);
    return journal;
}

void DatabaseWriter::recordInJournals(const QHash<QString, Connection::ChangedRows>& changedRows)
{
    if (changedRows.isEmpty()) {
        return;
    }
    std::lock_guard lock(m_journalsMutex);
    for (const std::weak_ptr<RowChangeJournal>& kept : m_journals) {
        const std::shared_ptr<RowChangeJournal> journal = kept.lock();
        const auto changed = journal ? changedRows.constFind(journal->table()) : changedRows.constEnd();
        if (changed != changedRows.constEnd()) {
            journal->record(changed->rowIDs, changed->overflowed);
        }
    }
}

void DatabaseWriter::asyncWrite(std::function<void(Database&)> work, std::function<void(std::exception_ptr)> completion)
{
    m_writeWorker.post([this, work = std::move(work), completion = std::move(completion)]() mutable {
        std::exception_ptr error;
        try {
            runWrite(work);
        } catch (...) {
            error = std::current_exception();
        }
        if (error && !completion) {
            qCWarning(lcDatabase) << "An asynchronous write failed:" << describe(error);
        }
        // The closures travel to the main thread with the result, so what they own is released there and never
        // on this worker.
        postToMainThread([work = std::move(work), completion = std::move(completion), error]() mutable {
            work = nullptr;
            if (completion) {
                completion(error);
            }
        });
    });
}

DatabaseObservation DatabaseWriter::startObservation(
    std::function<std::function<void()>(Database&)> fetch, std::function<void(std::exception_ptr)> onError)
{
    auto state = std::make_shared<ObservationState>(std::move(fetch), std::move(onError));
    m_observations->add(state);
    state->start();
    scheduleFetch(state);
    return DatabaseObservation(state, m_observations);
}

void DatabaseWriter::scheduleFetch(std::shared_ptr<ObservationState> state)
{
    m_fetchWorkers.post([this, state = std::move(state)] { runFetch(state); });
}

void DatabaseWriter::runFetch(const std::shared_ptr<ObservationState>& state)
{
    std::optional<QSet<QString>> readTables;
    if (state->isAlive()) {
        try {
            const ConnectionLease lease = acquireReader();
            Transaction transaction(lease.connection(), Transaction::Kind::Deferred);
            ReadTracking tracking(lease.connection());
            Database database(lease.connection());
            std::function<void()> delivery = state->fetch()(database);
            readTables = tracking.take();
            transaction.commit();
            postToMainThread([state, delivery = std::move(delivery)] {
                if (state->isAlive()) {
                    delivery();
                }
            });
        } catch (...) {
            readTables.reset();
            const std::exception_ptr error = std::current_exception();
            if (!state->onError()) {
                qCWarning(lcDatabase) << "An observed fetch failed:" << describe(error);
            }
            postToMainThread([state, error] {
                if (state->isAlive() && state->onError()) {
                    state->onError()(error);
                }
            });
        }
    }
    if (state->fetchFinished(readTables)) {
        scheduleFetch(state);
    }
}
