#pragma once

#include "Database/Configuration.h"
#include "Database/DatabaseError.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>

struct sqlite3;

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

    // The error SQLite reports for the last call on this connection that returned `resultCode`.
    DatabaseError error(int resultCode, const QString& sql) const;

    // The user tables changed by rows inserted, updated or deleted (cascades included) since the last call.
    // Names are lower-case.
    QSet<QString> takeChangedTables();

    // Between these two calls, every table a prepared statement reads is collected (lower-case names).
    void startTrackingReads();
    QSet<QString> stopTrackingReads();

private:
    explicit Connection(sqlite3* handle);
    void configure(const Configuration& configuration);

    static int authorize(
        void* self, int action, const char* first, const char* second, const char* database, const char* trigger);
    static void recordChange(void* self, int operation, const char* database, const char* table, long long rowID);

    sqlite3* m_handle;
    QSet<QString> m_changedTables;
    QSet<QString> m_readTables;
    bool m_trackingReads = false;
};
