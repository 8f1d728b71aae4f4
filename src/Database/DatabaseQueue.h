#pragma once

#include "Database/Configuration.h"
#include "Database/DatabaseWriter.h"
#include "Database/SerializedConnection.h"

#include <QString>

#include <memory>

// A named in-memory database on one connection: reads, writes and observation fetches take it in turn. The
// data lives as long as this object; a name not opened before in this process starts empty. Open each name
// once: two connections to one shared-cache database lock each other out instead of waiting.
class DatabaseQueue final : public DatabaseWriter {
public:
    // Opens the shared in-memory database of that name. Throws DatabaseError when it cannot be opened.
    static std::shared_ptr<DatabaseQueue> openSharedMemory(const QString& name, Configuration configuration = {});
    ~DatabaseQueue() override;

    // Always empty: nothing is on disk.
    QString path() const override { return {}; }

protected:
    ConnectionLease acquireReader() override;
    ConnectionLease acquireWriter() override;

private:
    explicit DatabaseQueue(std::unique_ptr<Connection> connection);

    SerializedConnection m_connection;
};
