#pragma once

#include "Database/Configuration.h"
#include "Database/DatabaseWriter.h"
#include "Database/SerializedConnection.h"

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class Connection;

// A database file in write-ahead-log mode with one writer connection and up to maximumReaderCount read-only
// connections, opened when first needed. Readers run at the same time as each other and as the writer.
class DatabasePool final : public DatabaseWriter {
public:
    // Opens (creating it when missing, readable by the user only) the database file. Throws DatabaseError when
    // it cannot be opened for writing or set up.
    static std::shared_ptr<DatabasePool> open(const QString& path, Configuration configuration = {});
    ~DatabasePool() override;

    QString path() const override { return m_path; }

protected:
    ConnectionLease acquireReader() override;
    ConnectionLease acquireWriter() override;

private:
    DatabasePool(QString path, Configuration configuration, std::unique_ptr<Connection> writer);
    void releaseReader(Connection* reader);

    const QString m_path;
    const Configuration m_configuration;
    SerializedConnection m_writer;

    std::mutex m_readersMutex;
    std::condition_variable m_readerReleased;
    std::vector<std::unique_ptr<Connection>> m_readers;
    std::vector<Connection*> m_idleReaders;
    int m_openingReaders = 0;
};
