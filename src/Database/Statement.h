#pragma once

#include "Database/SqlValue.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

struct sqlite3_stmt;
class Connection;

// One prepared statement, finalized when it goes.
class Statement final {
public:
    // Prepares the first statement found in [begin, end); `tail`, when given, receives where the rest of the
    // text starts. Text holding only white space or comments gives an empty statement. Throws DatabaseError.
    Statement(Connection& connection, const char* begin, const char* end, const char** tail);
    ~Statement();

    // Called with the SQL and the number of parameters of every statement prepared from then on, on the thread
    // preparing it; empty to stop. One at a time, for the whole process: a check of the queries the program
    // really runs records them so.
    using PreparationObserver = std::function<void(const QString& sql, int parameterCount)>;
    static void setPreparationObserver(PreparationObserver observer);

    // What one run of a statement did, from its first step to its reset (or its end).
    struct Run {
        qint64 rows = 0; // the rows it returned, and for a statement that writes, the rows it changed
        // Rows stepped over while walking a whole table or index rather than seeking in it
        // (SQLITE_STMTSTATUS_FULLSCAN_STEP), in the statement itself and in the triggers and foreign-key
        // actions it set off.
        qint64 walkedRows = 0;
    };
    // Called with the SQL and the cost of every run of a statement that ends from then on, on the thread running
    // it; empty to stop. One at a time, for the whole process, as the preparation observer: a check of the work a
    // query does at scale counts it so.
    using RunObserver = std::function<void(const QString& sql, const Run& run)>;
    static void setRunObserver(RunObserver observer);

    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isEmpty() const { return m_handle == nullptr; }
    sqlite3_stmt* handle() const { return m_handle; }
    // The statement's own SQL text.
    const QString& sql() const { return m_sql; }
    // The user tables its preparation read (lower-case names), so a statement kept for reuse still tells
    // observations what it reads.
    const QSet<QString>& readTables() const { return m_readTables; }

    // Binds one value per parameter, in order. Throws DatabaseError when the count differs from the
    // statement's parameters or a value cannot be bound.
    void bind(const QList<SqlValue>& arguments);

    // Advances to the next row: true when a row is ready, false when the statement is done. Throws
    // DatabaseError.
    bool step();

    // Ends the run and lets go of the bound values, so the statement can run again later and holds neither a
    // read lock nor copies of large arguments meanwhile. Result codes are those step() already reported.
    void reset();

private:
    void bindValue(int index, const SqlValue& value);
    // A run has ended: its counters go to the run observer, if any, and start again from zero.
    void endRun();

    Connection& m_connection;
    sqlite3_stmt* m_handle = nullptr;
    QString m_sql;
    QSet<QString> m_readTables;
    bool m_running = false;
    qint64 m_rowsReturned = 0;
};
