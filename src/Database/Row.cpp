#include "Database/Row.h"

#include "Database/DatabaseError.h"
#include "Database/Statement.h"

#include <sqlite3.h>

Row::Row(const Statement& statement)
    : m_statement(statement)
{
}

int Row::columnCount() const
{
    return sqlite3_column_count(m_statement.handle());
}

QString Row::columnName(int index) const
{
    checkIndex(index);
    return QString::fromUtf8(sqlite3_column_name(m_statement.handle(), index));
}

bool Row::isNull(int index) const
{
    checkIndex(index);
    return sqlite3_column_type(m_statement.handle(), index) == SQLITE_NULL;
}

qint64 Row::int64(int index) const
{
    checkIndex(index);
    return sqlite3_column_int64(m_statement.handle(), index);
}

double Row::real(int index) const
{
    checkIndex(index);
    return sqlite3_column_double(m_statement.handle(), index);
}

QString Row::text(int index) const
{
    checkIndex(index);
    const auto* characters = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.handle(), index));
    return QString::fromUtf8(characters, sqlite3_column_bytes(m_statement.handle(), index));
}

QByteArray Row::blob(int index) const
{
    checkIndex(index);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement.handle(), index));
    return QByteArray(bytes, sqlite3_column_bytes(m_statement.handle(), index));
}

QByteArrayView Row::bytes(int index) const
{
    checkIndex(index);
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement.handle(), index));
    return QByteArrayView(data, sqlite3_column_bytes(m_statement.handle(), index));
}

SqlValue Row::value(int index) const
{
    checkIndex(index);
    switch (sqlite3_column_type(m_statement.handle(), index)) {
    case SQLITE_INTEGER:
        return int64(index);
    case SQLITE_FLOAT:
        return real(index);
    case SQLITE_TEXT:
        return text(index);
    case SQLITE_BLOB:
        return blob(index);
    default:
        return std::monostate{};
    }
}

const QString& Row::sql() const
{
    return m_statement.sql();
}

void Row::checkIndex(int index) const
{
    if (index < 0 || index >= columnCount()) {
        throw DatabaseError(SQLITE_RANGE,
            QStringLiteral("column %1 does not exist in a row of %2 columns").arg(index).arg(columnCount()),
            m_statement.sql());
    }
}
