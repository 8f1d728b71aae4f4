#include "Database/Transaction.h"

#include "Core/Logging.h"
#include "Database/Connection.h"

#include <sqlite3.h>

Transaction::Transaction(Connection& connection, Kind kind)
    : m_connection(connection)
{
    m_connection.execute(
        kind == Kind::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN DEFERRED"));
}

Transaction::~Transaction()
{
    // SQLite already rolled back by itself after some errors (a full disk, an interrupted statement).
    if (m_committed || sqlite3_get_autocommit(m_connection.handle()) != 0) {
        return;
    }
    try {
        m_connection.execute(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError& error) {
        qCWarning(lcDatabase) << "Rollback failed:" << error.what();
    }
}

void Transaction::commit()
{
    m_connection.execute(QStringLiteral("COMMIT"));
    m_committed = true;
}
