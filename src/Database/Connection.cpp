#include "Database/Connection.h"

#include "Database/Statement.h"

#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;

// Long enough to ride out another process's checkpoint or write, short enough not to look hung.
constexpr std::chrono::milliseconds kBusyTimeout = 5s;

// Enough for every statement a capture, a list's fetch and the observations run over and over; texts longer
// than kCachedTextLimit are lists built for one call.
constexpr std::size_t kCachedStatements = 48;
constexpr qsizetype kCachedTextLimit = 4096;

void newUuid(sqlite3_context* context, int, sqlite3_value**)
{
    const QByteArray text = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// SQLite's own tables (sqlite_schema, sqlite_sequence, ...) are bookkeeping nobody observes.
bool isUserTable(const char* name)
{
    return name != nullptr && sqlite3_strnicmp(name, "sqlite_", 7) != 0;
}

QString tableKey(const char* name)
{
    return QString::fromUtf8(name).toLower();
}

} // namespace

std::unique_ptr<Connection> Connection::open(
    const QByteArray& filename, int openFlags, const Configuration& configuration)
{
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(filename.constData(), &handle, openFlags, nullptr);
    if (result != SQLITE_OK) {
        const QString message
            = handle != nullptr ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(result));
        const int code = handle != nullptr ? sqlite3_extended_errcode(handle) : result;
        sqlite3_close_v2(handle);
        throw DatabaseError(code, message);
    }
    std::unique_ptr<Connection> connection(new Connection(handle));
    connection->configure(configuration);
    return connection;
}

Connection::Connection(sqlite3* handle)
    : m_handle(handle)
{
}

Connection::~Connection()
{
    m_statements.clear();
    sqlite3_close_v2(m_handle);
}

void Connection::configure(const Configuration& configuration)
{
    m_onDamage = configuration.onDamage;
    sqlite3_extended_result_codes(m_handle, 1);
    int result = sqlite3_busy_timeout(m_handle, int(kBusyTimeout.count()));
    if (result == SQLITE_OK) {
        // Innocuous: the tables' id defaults call it, and schemas may only call innocuous functions when the
        // library is built with an untrusted schema.
        result = sqlite3_create_function_v2(
            m_handle, "uuid", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, newUuid, nullptr, nullptr, nullptr);
    }
    if (result == SQLITE_OK) {
        result = sqlite3_set_authorizer(m_handle, authorize, this);
    }
    if (result != SQLITE_OK) {
        throw error(result, {});
    }
    sqlite3_update_hook(m_handle, recordChange, this);
    if (configuration.foreignKeysEnabled) {
        execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
}

void Connection::execute(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    Statement statement(*this, text.constData(), text.constData() + text.size(), nullptr);
    while (statement.step()) { }
}

DatabaseError Connection::error(int resultCode, const QString& sql) const
{
    const bool isLastError = sqlite3_extended_errcode(m_handle) == resultCode;
    const QString message = QString::fromUtf8(isLastError ? sqlite3_errmsg(m_handle) : sqlite3_errstr(resultCode));
    DatabaseError error(resultCode, message, sql);
    if (m_onDamage && error.isDamage()) {
        m_onDamage(error);
    }
    return error;
}

QSet<QString> Connection::takeChangedTables()
{
    return std::exchange(m_changedTables, {});
}

QHash<QString, Connection::ChangedRows> Connection::takeChangedRows()
{
    return std::exchange(m_changedRows, {});
}

void Connection::startTrackingReads()
{
    m_readTables.clear();
    m_trackingReads = true;
}

QSet<QString> Connection::stopTrackingReads()
{
    m_trackingReads = false;
    return std::exchange(m_readTables, {});
}

void Connection::startPreparing()
{
    m_preparedReads.clear();
}

QSet<QString> Connection::finishPreparing()
{
    if (m_trackingReads) {
        m_readTables.unite(m_preparedReads);
    }
    return std::exchange(m_preparedReads, {});
}

void Connection::noteReads(const Statement& statement)
{
    if (m_trackingReads) {
        m_readTables.unite(statement.readTables());
    }
}

std::unique_ptr<Statement> Connection::takeCachedStatement(const QByteArray& sql)
{
    for (auto entry = m_statements.rbegin(); entry != m_statements.rend(); ++entry) {
        if (entry->sql == sql) {
            std::unique_ptr<Statement> statement = std::move(entry->statement);
            m_statements.erase(std::next(entry).base());
            return statement;
        }
    }
    return nullptr;
}

void Connection::keepStatement(const QByteArray& sql, std::unique_ptr<Statement> statement)
{
    if (!statement || statement->isEmpty() || sql.size() > kCachedTextLimit) {
        return;
    }
    statement->reset();
    // A statement taken twice at once (a nested run of the same text) comes back twice: keep one.
    if (std::any_of(
            m_statements.begin(), m_statements.end(), [&](const CachedStatement& kept) { return kept.sql == sql; })) {
        return;
    }
    if (m_statements.size() >= kCachedStatements) {
        m_statements.erase(m_statements.begin());
    }
    m_statements.push_back({ sql, std::move(statement) });
}

int Connection::authorize(void* self, int action, const char* first, const char*, const char*, const char*)
{
    auto* connection = static_cast<Connection*>(self);
    switch (action) {
    case SQLITE_READ:
        if (isUserTable(first)) {
            connection->m_preparedReads.insert(tableKey(first));
        }
        return SQLITE_OK;
    case SQLITE_DELETE:
        // A DELETE without WHERE would otherwise empty the table in one step that the update hook never
        // sees; ignoring the authorization keeps the delete but makes SQLite remove the rows one by one.
        return isUserTable(first) ? SQLITE_IGNORE : SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

void Connection::recordChange(void* self, int, const char*, const char* table, long long rowID)
{
    if (!isUserTable(table)) {
        return;
    }
    auto* connection = static_cast<Connection*>(self);
    const QString key = tableKey(table);
    connection->m_changedTables.insert(key);
    ChangedRows& rows = connection->m_changedRows[key];
    if (rows.overflowed) {
        return;
    }
    rows.rowIDs.insert(rowID);
    if (rows.rowIDs.size() > changedRowsKept) {
        rows.overflowed = true;
        rows.rowIDs.clear();
    }
}
