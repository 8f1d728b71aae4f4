#include "Database/DatabaseError.h"

#include <sqlite3.h>

namespace {

std::string describe(int resultCode, const QString& message, const QString& sql)
{
    QString text = QStringLiteral("SQLite error %1: %2").arg(resultCode).arg(message);
    if (!sql.isEmpty()) {
        text += QStringLiteral(" - while executing `%1`").arg(sql);
    }
    return text.toStdString();
}

} // namespace

DatabaseError::DatabaseError(int resultCode, QString message, QString sql)
    : std::runtime_error(describe(resultCode, message, sql))
    , m_resultCode(resultCode)
    , m_message(std::move(message))
    , m_sql(std::move(sql))
{
}

bool DatabaseError::isDamage() const noexcept
{
    const int primaryCode = m_resultCode & 0xff;
    return primaryCode == SQLITE_CORRUPT || primaryCode == SQLITE_NOTADB;
}
