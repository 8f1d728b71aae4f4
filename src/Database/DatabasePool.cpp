#include "Database/DatabasePool.h"

#include "Core/Logging.h"
#include "Database/Connection.h"
#include "Database/DatabaseError.h"

#include <QFile>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace {

// SQLite gives its -wal and -shm files the permissions of the database file, so creating that file for the
// user alone keeps all three private.
void createPrivateFile(const QByteArray& filename)
{
    const int descriptor = ::open(filename.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

// Two connections switching a new database to the write-ahead log at once each hold a read lock and want the
// other's gone: SQLite refuses one of them at once rather than wait for ever. The other's switch is done a moment
// later, after which asking again finds the log in use.
std::optional<QString> switchToWriteAheadLog(Database& database)
{
    constexpr int attempts = 50;
    for (int attempt = 1;; ++attempt) {
        try {
            return database.fetchOne<QString>(
                { QStringLiteral("PRAGMA journal_mode = WAL"), {} }, [](const Row& row) { return row.text(0); });
        } catch (const DatabaseError& error) {
            if ((error.resultCode() & 0xff) != SQLITE_BUSY || attempt == attempts) {
                throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

int readerLimit(const Configuration& configuration)
{
    return std::max(1, configuration.maximumReaderCount);
}

} // namespace

std::shared_ptr<DatabasePool> DatabasePool::open(const QString& path, Configuration configuration)
{
    const QByteArray filename = QFile::encodeName(path);
    if (filename.isEmpty()) {
        // SQLite would open a private temporary database per connection, so readers would not see the writes.
        throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("a connection pool needs a database file path"));
    }
    createPrivateFile(filename);
    auto writer = Connection::open(filename, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, configuration);
    // SQLite falls back to reading when the file cannot be opened for writing, and the connection stays so even
    // once the file is writable again: every write would fail until the next start.
    if (sqlite3_db_readonly(writer->handle(), "main") == 1) {
        throw DatabaseError(SQLITE_READONLY, QStringLiteral("the file can only be opened for reading"));
    }
    Database database(*writer);
    const auto journalMode = switchToWriteAheadLog(database);
    if (journalMode.value_or(QString()).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        qCWarning(lcDatabase) << "The database" << path << "could not use a write-ahead log; readers will wait for"
                              << "writes";
    }
    database.execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    return std::shared_ptr<DatabasePool>(new DatabasePool(path, configuration, std::move(writer)));
}

DatabasePool::DatabasePool(QString path, Configuration configuration, std::unique_ptr<Connection> writer)
    : DatabaseWriter(readerLimit(configuration))
    , m_path(std::move(path))
    , m_configuration(configuration)
    , m_writer(std::move(writer))
{
}

DatabasePool::~DatabasePool()
{
    stopWorkers();
}

ConnectionLease DatabasePool::acquireWriter()
{
    return m_writer.acquire();
}

ConnectionLease DatabasePool::acquireReader()
{
    std::unique_lock lock(m_readersMutex);
    const auto canProceed = [this] {
        return !m_idleReaders.empty() || int(m_readers.size()) + m_openingReaders < readerLimit(m_configuration);
    };
    m_readerReleased.wait(lock, canProceed);
    if (!m_idleReaders.empty()) {
        Connection* reader = m_idleReaders.back();
        m_idleReaders.pop_back();
        return ConnectionLease(*reader, [this, reader] { releaseReader(reader); });
    }
    ++m_openingReaders;
    lock.unlock();
    std::unique_ptr<Connection> opened;
    try {
        opened = Connection::open(QFile::encodeName(m_path), SQLITE_OPEN_READONLY, m_configuration);
        if (m_configuration.readerCacheKibibytes > 0) {
            opened->execute(QStringLiteral("PRAGMA cache_size = -%1").arg(m_configuration.readerCacheKibibytes));
        }
    } catch (...) {
        lock.lock();
        --m_openingReaders;
        m_readerReleased.notify_one();
        throw;
    }
    lock.lock();
    --m_openingReaders;
    Connection* reader = opened.get();
    m_readers.push_back(std::move(opened));
    return ConnectionLease(*reader, [this, reader] { releaseReader(reader); });
}

void DatabasePool::releaseReader(Connection* reader)
{
    {
        std::lock_guard lock(m_readersMutex);
        m_idleReaders.push_back(reader);
    }
    m_readerReleased.notify_one();
}
