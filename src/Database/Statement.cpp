#include "Database/Statement.h"

#include "Database/Connection.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace {

// One observer for the whole process. A statement only reads the flag while no one observes.
template <class Observer> class ObserverSlot {
public:
    void set(Observer observer)
    {
        const std::lock_guard lock(m_mutex);
        m_observed.store(bool(observer), std::memory_order_release);
        m_observer = std::move(observer);
    }
    bool isObserved() const { return m_observed.load(std::memory_order_acquire); }
    template <class... Arguments> void notify(const Arguments&... arguments)
    {
        if (!isObserved()) {
            return;
        }
        const std::lock_guard lock(m_mutex);
        if (m_observer) {
            m_observer(arguments...);
        }
    }

private:
    std::atomic<bool> m_observed{ false };
    std::mutex m_mutex;
    Observer m_observer;
};

ObserverSlot<Statement::PreparationObserver> observedPreparations;
ObserverSlot<Statement::RunObserver> observedRuns;

} // namespace

void Statement::setPreparationObserver(PreparationObserver observer)
{
    observedPreparations.set(std::move(observer));
}

void Statement::setRunObserver(RunObserver observer)
{
    observedRuns.set(std::move(observer));
}

Statement::Statement(Connection& connection, const char* begin, const char* end, const char** tail)
    : m_connection(connection)
{
    connection.startPreparing();
    const int result = sqlite3_prepare_v3(connection.handle(), begin, int(end - begin), 0, &m_handle, tail);
    m_readTables = connection.finishPreparing();
    if (result != SQLITE_OK) {
        throw connection.error(result, QString::fromUtf8(begin, end - begin).trimmed());
    }
    if (m_handle != nullptr) {
        m_sql = QString::fromUtf8(sqlite3_sql(m_handle));
        observedPreparations.notify(m_sql, sqlite3_bind_parameter_count(m_handle));
    }
}

Statement::~Statement()
{
    endRun();
    sqlite3_finalize(m_handle);
}

void Statement::bind(const QList<SqlValue>& arguments)
{
    const int expected = m_handle != nullptr ? sqlite3_bind_parameter_count(m_handle) : 0;
    if (arguments.size() != expected) {
        throw DatabaseError(SQLITE_RANGE,
            QStringLiteral("the statement takes %1 arguments, %2 were given").arg(expected).arg(arguments.size()),
            m_sql);
    }
    for (int index = 0; index < expected; ++index) {
        bindValue(index + 1, arguments[index]);
    }
}

void Statement::bindValue(int index, const SqlValue& value)
{
    int result = SQLITE_OK;
    if (const auto* integer = std::get_if<qint64>(&value)) {
        result = sqlite3_bind_int64(m_handle, index, *integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        result = sqlite3_bind_double(m_handle, index, *real);
    } else if (const auto* text = std::get_if<QString>(&value)) {
        const QByteArray utf8 = text->toUtf8();
        result = sqlite3_bind_text64(m_handle, index, utf8.isNull() ? "" : utf8.constData(),
            sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* blob = std::get_if<QByteArray>(&value)) {
        // A null pointer would bind NULL; an empty blob stays an empty blob.
        result = blob->isEmpty()
            ? sqlite3_bind_zeroblob(m_handle, index, 0)
            : sqlite3_bind_blob64(m_handle, index, blob->constData(), sqlite3_uint64(blob->size()), SQLITE_TRANSIENT);
    } else {
        result = sqlite3_bind_null(m_handle, index);
    }
    if (result != SQLITE_OK) {
        throw m_connection.error(result, m_sql);
    }
}

void Statement::reset()
{
    endRun();
    sqlite3_reset(m_handle);
    sqlite3_clear_bindings(m_handle);
}

bool Statement::step()
{
    if (m_handle == nullptr) {
        return false;
    }
    m_running = true;
    const int result = sqlite3_step(m_handle);
    if (result == SQLITE_ROW) {
        ++m_rowsReturned;
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    throw m_connection.error(result, m_sql);
}

void Statement::endRun()
{
    if (!m_running) {
        return;
    }
    Run run;
    run.rows = m_rowsReturned;
    // Read and zeroed at every end, so that a statement kept for reuse counts each run from its start.
    run.walkedRows = sqlite3_stmt_status(m_handle, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    m_running = false;
    m_rowsReturned = 0;
    if (observedRuns.isObserved()) {
        if (!sqlite3_stmt_readonly(m_handle)) {
            run.rows += sqlite3_changes64(m_connection.handle());
        }
        observedRuns.notify(m_sql, run);
    }
}
