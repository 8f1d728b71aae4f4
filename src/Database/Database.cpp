#include "Database/Database.h"

#include "Database/Connection.h"
#include "Database/Statement.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

// Throws when anything but white space and comments follows the first statement.
void requireSingleStatement(Connection& connection, const char* tail, const char* end, const QString& sql)
{
    const Statement next(connection, tail, end, nullptr);
    if (!next.isEmpty()) {
        throw DatabaseError(SQLITE_MISUSE, QStringLiteral("the text holds more than one statement"), sql);
    }
}

QString insertPrefix(const TableDescription& table)
{
    QStringList names;
    for (const Column& column : table.columns) {
        names << column.quotedName();
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES ")
        .arg(Column::quotedIdentifier(table.name), names.join(QLatin1String(", ")));
}

QString valuesList(qsizetype rowCount, qsizetype columnCount)
{
    QStringList placeholders;
    placeholders.fill(QStringLiteral("?"), columnCount);
    const QString row = QLatin1Char('(') + placeholders.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList rows;
    rows.fill(row, rowCount);
    return rows.join(QLatin1Char(','));
}

} // namespace

Database::Database(Connection& connection)
    : m_connection(connection)
{
}

void Database::execute(const QString& sql, const QList<SqlValue>& arguments)
{
    iterateRows(sql, arguments, [](const Row&) { return true; });
}

void Database::forEachRow(
    const QString& sql, const QList<SqlValue>& arguments, const std::function<void(const Row&)>& body)
{
    iterateRows(sql, arguments, [&](const Row& row) {
        body(row);
        return true;
    });
}

void Database::run(const SqlStatement& statement)
{
    execute(statement.sql, statement.arguments);
}

std::optional<qint64> Database::fetchInt(const SqlStatement& statement)
{
    std::optional<qint64> value;
    iterateRows(statement.sql, statement.arguments, [&](const Row& row) {
        if (!row.isNull(0)) {
            value = row.int64(0);
        }
        return false;
    });
    return value;
}

qint64 Database::changesCount() const
{
    return sqlite3_changes64(m_connection.handle());
}

void Database::insertRows(const TableDescription& table, const QList<QList<SqlValue>>& rows)
{
    const qsizetype columnCount = table.columns.size();
    for (const QList<SqlValue>& row : rows) {
        if (row.size() != columnCount) {
            throw DatabaseError(SQLITE_RANGE,
                QStringLiteral("a row of %1 values for %2 columns of \"%3\"")
                    .arg(row.size())
                    .arg(columnCount)
                    .arg(table.name));
        }
    }
    if (rows.isEmpty()) {
        return;
    }
    const qsizetype parameterLimit = sqlite3_limit(m_connection.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    const qsizetype rowsPerStatement = std::max<qsizetype>(1, parameterLimit / std::max<qsizetype>(1, columnCount));
    const QString prefix = insertPrefix(table);
    for (qsizetype first = 0; first < rows.size(); first += rowsPerStatement) {
        const qsizetype count = std::min(rowsPerStatement, rows.size() - first);
        QList<SqlValue> arguments;
        arguments.reserve(count * columnCount);
        for (qsizetype index = first; index < first + count; ++index) {
            arguments += rows[index];
        }
        execute(prefix + valuesList(count, columnCount), arguments);
    }
}

void Database::iterateRows(
    const QString& sql, const QList<SqlValue>& arguments, const std::function<bool(const Row&)>& body)
{
    const QByteArray text = sql.toUtf8();
    std::unique_ptr<Statement> statement = m_connection.takeCachedStatement(text);
    if (statement) {
        m_connection.noteReads(*statement);
    } else {
        const char* const end = text.constData() + text.size();
        const char* tail = nullptr;
        statement = std::make_unique<Statement>(m_connection, text.constData(), end, &tail);
        requireSingleStatement(m_connection, tail, end, sql);
    }
    // A statement that failed is not kept: the next run prepares it afresh.
    statement->bind(arguments);
    const Row row(*statement);
    while (statement->step()) {
        if (!body(row)) {
            break;
        }
    }
    m_connection.keepStatement(text, std::move(statement));
}
