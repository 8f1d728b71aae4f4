#include "Database/DatabaseQueue.h"

#include "Core/Logging.h"
#include "Database/Connection.h"

#include <QUrl>

#include <sqlite3.h>

std::shared_ptr<DatabaseQueue> DatabaseQueue::openSharedMemory(const QString& name, Configuration configuration)
{
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(name) + "?mode=memory&cache=shared";
    auto connection
        = Connection::open(uri, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, configuration);
    return std::shared_ptr<DatabaseQueue>(new DatabaseQueue(std::move(connection)));
}

DatabaseQueue::DatabaseQueue(std::unique_ptr<Connection> connection)
    : DatabaseWriter(1)
    , m_connection(std::move(connection))
{
}

DatabaseQueue::~DatabaseQueue()
{
    stopWorkers();
}

ConnectionLease DatabaseQueue::acquireWriter()
{
    return m_connection.acquire();
}

// The one connection can write, so reads switch it to query-only for their duration, as the read-only readers
// of a pool are.
ConnectionLease DatabaseQueue::acquireReader()
{
    ConnectionLease lease = m_connection.acquire();
    lease.connection().execute(QStringLiteral("PRAGMA query_only = ON"));
    Connection& connection = lease.connection();
    return ConnectionLease(connection, [held = std::make_shared<ConnectionLease>(std::move(lease))] {
        try {
            held->connection().execute(QStringLiteral("PRAGMA query_only = OFF"));
        } catch (const DatabaseError& error) {
            qCWarning(lcDatabase) << "Could not end a read of the in-memory database:" << error.what();
        }
    });
}
