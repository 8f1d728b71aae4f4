#pragma once

#include "Database/Row.h"
#include "Database/SqlStatement.h"
#include "Database/SqlValue.h"
#include "Database/TableDescription.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Connection;

// The connection handed to the closures of read() and write(); valid only while the closure runs, inside its
// transaction. Every method throws DatabaseError when SQLite fails, and the error leaves the transaction to be
// rolled back by the closure's caller.
class Database final {
public:
    explicit Database(Connection& connection);

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs exactly one statement, discarding any rows; throws DatabaseError when the text holds more than one.
    void execute(const QString& sql, const QList<SqlValue>& arguments = {});
    // Runs one statement and calls `body` for each of its rows; an exception from `body` stops the statement
    // and propagates.
    void forEachRow(const QString& sql, const QList<SqlValue>& arguments, const std::function<void(const Row&)>& body);
    // Runs an UPDATE, DELETE or any other statement built by a Request.
    void run(const SqlStatement& statement);

    // Every row decoded, in the statement's order; an exception from `decode` ends the fetch and propagates.
    template <typename T> QList<T> fetchAll(const SqlStatement& statement, const std::function<T(const Row&)>& decode)
    {
        QList<T> rows;
        iterateRows(statement.sql, statement.arguments, [&](const Row& row) {
            rows.append(decode(row));
            return true;
        });
        return rows;
    }

    // The first row decoded, or none when there is no row. Adds no LIMIT: the statement stops after one row.
    template <typename T>
    std::optional<T> fetchOne(const SqlStatement& statement, const std::function<T(const Row&)>& decode)
    {
        std::optional<T> first;
        iterateRows(statement.sql, statement.arguments, [&](const Row& row) {
            first.emplace(decode(row));
            return false;
        });
        return first;
    }

    // The first column of the first row; none when there is no row or the value is NULL.
    std::optional<qint64> fetchInt(const SqlStatement& statement);

    // Rows changed by the last INSERT, UPDATE or DELETE on this connection.
    qint64 changesCount() const;

    // Inserts the rows, each holding one value per column of the description in column order, with as few
    // multi-row INSERT statements as the connection's parameter limit allows. Throws DatabaseError
    // (SQLITE_RANGE) when a row has the wrong number of values, before anything is inserted.
    void insertRows(const TableDescription& table, const QList<QList<SqlValue>>& rows);

private:
    // Calls `body` for each row while it returns true.
    void iterateRows(const QString& sql, const QList<SqlValue>& arguments, const std::function<bool(const Row&)>& body);

    Connection& m_connection;
};
