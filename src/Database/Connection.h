#pragma once

#include "Database/Configuration.h"
#include "Database/DatabaseError.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
class Statement;

// One open SQLite connection set up the way every connection of this layer is: extended result codes, a busy
// timeout, foreign keys as configured and the SQL function uuid(). It also records which tables its writes
// change and, while asked to, which tables its statements read; observations are built on both.
// Used by one thread at a time; the databases that own connections take care of that.
class Connection final {
public:
    // Opens `filename` with the sqlite3_open_v2 flags given. Throws DatabaseError when the file cannot be
    // opened or set up.
    static std::unique_ptr<Connection> open(
        const QByteArray& filename, int openFlags, const Configuration& configuration);
    ~Connection();

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_handle; }

    // Runs a single statement without arguments, discarding any rows. Throws DatabaseError.
    void execute(const QString& sql);

    // The error SQLite reports for the last call on this connection that returned `resultCode`; one that says
    // the file is damaged goes to the configuration's onDamage first.
    DatabaseError error(int resultCode, const QString& sql) const;

    // The user tables changed by rows inserted, updated or deleted (cascades included) since the last call.
    // Names are lower-case.
    QSet<QString> takeChangedTables();

    // The rows changed since the last call, by lower-case table name: their rowids, or, past
    // `changedRowsKept` rows of a table, only that more changed.
    struct ChangedRows {
        QSet<qint64> rowIDs;
        bool overflowed = false;
    };
    static constexpr qsizetype changedRowsKept = 4096;
    QHash<QString, ChangedRows> takeChangedRows();

    // Between these two calls, every table a prepared statement reads is collected (lower-case names).
    void startTrackingReads();
    QSet<QString> stopTrackingReads();

    // Around one preparation: the user tables it reads (lower-case names). Statement calls these.
    void startPreparing();
    QSet<QString> finishPreparing();
    // Counts the tables a statement reads, prepared now or earlier, as read while reads are tracked.
    void noteReads(const Statement& statement);

    // Statements kept for reuse by their SQL text: preparing one costs more than running most of them. A
    // statement taken is the caller's until it gives it back (reset) or drops it; none is kept for a text
    // that is long (generated lists of values) or holds more than one statement.
    std::unique_ptr<Statement> takeCachedStatement(const QByteArray& sql);
    void keepStatement(const QByteArray& sql, std::unique_ptr<Statement> statement);

private:
    explicit Connection(sqlite3* handle);
    void configure(const Configuration& configuration);

    static int authorize(
        void* self, int action, const char* first, const char* second, const char* database, const char* trigger);
    static void recordChange(void* self, int operation, const char* database, const char* table, long long rowID);

    struct CachedStatement {
        QByteArray sql;
        std::unique_ptr<Statement> statement;
    };

    sqlite3* m_handle;
    std::function<void(const DatabaseError&)> m_onDamage;
    QSet<QString> m_changedTables;
    QHash<QString, ChangedRows> m_changedRows;
    QSet<QString> m_readTables;
    QSet<QString> m_preparedReads;
    bool m_trackingReads = false;
    // Most recently used last.
    std::vector<CachedStatement> m_statements;
};
