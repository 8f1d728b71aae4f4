#include "DatabaseTestKit.h"
#include "DiskFaults.h"

#include "Database/DatabaseError.h"
#include "Database/DatabasePool.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace {

class DatabasePoolTest : public testing::Test {
protected:
    QString path() const { return m_folder.filePath(QStringLiteral("db.sqlite")); }

    QTemporaryDir m_folder;
};

// Lets `count` threads wait for each other; false when they did not all arrive in time.
class Rendezvous {
public:
    explicit Rendezvous(int count)
        : m_remaining(count)
    {
    }

    bool arriveAndWait()
    {
        std::unique_lock lock(m_mutex);
        if (--m_remaining == 0) {
            m_allArrived.notify_all();
            return true;
        }
        return m_allArrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_remaining == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_allArrived;
    int m_remaining;
};

} // namespace

TEST_F(DatabasePoolTest, ReadersRunTogetherAndEachHasUuid)
{
    constexpr int kReaders = 5;
    const auto db = DatabasePool::open(path(), Configuration{ true, kReaders });
    Rendezvous rendezvous(kReaders);
    std::vector<std::future<std::pair<bool, QString>>> results;
    for (int index = 0; index < kReaders; ++index) {
        results.push_back(std::async(std::launch::async, [&] {
            return db->read([&](Database& database) {
                // Each reader holds its connection until all of them are inside a read at once.
                const bool together = rendezvous.arriveAndWait();
                const auto uuid = database.fetchOne<QString>(
                    { QStringLiteral("SELECT uuid()"), {} }, [](const Row& row) { return row.text(0); });
                return std::make_pair(together, uuid.value_or(QString()));
            });
        }));
    }
    QSet<QString> uuids;
    for (auto& result : results) {
        const auto [together, uuid] = result.get();
        EXPECT_TRUE(together);
        EXPECT_TRUE(isLowerCaseUuid(uuid)) << uuid.toStdString();
        uuids.insert(uuid);
    }
    EXPECT_EQ(uuids.size(), kReaders);
}

TEST_F(DatabasePoolTest, AReadDuringAnOpenWriteSeesOnlyCommittedRows)
{
    const auto db = DatabasePool::open(path());
    db->write([](Database& database) { createFamilySchema(database); });
    std::promise<void> inserted;
    std::promise<void> mayCommit;
    std::thread writer([&] {
        db->write([&](Database& database) {
            database.execute(QStringLiteral("INSERT INTO others VALUES (1)"));
            inserted.set_value();
            mayCommit.get_future().wait_for(std::chrono::seconds(10));
        });
    });
    ASSERT_EQ(inserted.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(rowCount(*db, QStringLiteral("others")), 0);
    mayCommit.set_value();
    writer.join();
    EXPECT_EQ(rowCount(*db, QStringLiteral("others")), 1);
}

TEST_F(DatabasePoolTest, AReadSeesOneSnapshotThroughout)
{
    const auto db = DatabasePool::open(path());
    db->write([](Database& database) { createFamilySchema(database); });
    const auto [before, after] = db->read([&](Database& database) {
        const qint64 first = *database.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM others"), {} });
        std::thread([&] {
            db->write([](Database& inner) { inner.execute(QStringLiteral("INSERT INTO others VALUES (1)")); });
        }).join();
        return std::make_pair(first, *database.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM others"), {} }));
    });
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(rowCount(*db, QStringLiteral("others")), 1);
}

TEST_F(DatabasePoolTest, DataOutlivesThePoolAndQueuedWritesFinishBeforeItCloses)
{
    auto db = DatabasePool::open(path());
    EXPECT_EQ(db->path(), path());
    db->write([](Database& database) { createFamilySchema(database); });
    for (int index = 0; index < 20; ++index) {
        db->asyncWrite([index](Database& database) {
            database.execute(QStringLiteral("INSERT INTO others VALUES (?)"), { index });
        });
    }
    db.reset();
    const auto reopened = DatabasePool::open(path());
    EXPECT_EQ(rowCount(*reopened, QStringLiteral("others")), 20);
}

TEST_F(DatabasePoolTest, UsesAWriteAheadLogInAFileOnlyTheUserCanRead)
{
    const auto db = DatabasePool::open(path());
    const auto mode = db->read([](Database& database) {
        return database.fetchOne<QString>(
            { QStringLiteral("PRAGMA journal_mode"), {} }, [](const Row& row) { return row.text(0); });
    });
    EXPECT_EQ(mode, QStringLiteral("wal"));
    EXPECT_EQ(
        QFileInfo(path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
}

TEST_F(DatabasePoolTest, OpeningWhereNoFileCanBeMadeThrows)
{
    for (const QString& badPath : { m_folder.filePath(QStringLiteral("missing/folder/db.sqlite")), QString() }) {
        try {
            DatabasePool::open(badPath);
            ADD_FAILURE() << "opened " << badPath.toStdString();
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.resultCode() & 0xff, SQLITE_CANTOPEN) << badPath.toStdString();
        }
    }
}

// SQLite opens a file it may not write for reading only, and the connection then stays so even once the file can
// be written again: every write of the process would fail.
TEST_F(DatabasePoolTest, AFileThatOpensOnlyForReadingIsRefused)
{
    DatabasePool::open(path())->write(
        [](Database& database) { database.execute(QStringLiteral("CREATE TABLE kept (value)")); });
    const QByteArray before = fileBytes(path());
    const auto expectRefused = [&](const QString& name) {
        try {
            DatabasePool::open(name);
            ADD_FAILURE() << "opened " << name.toStdString();
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.resultCode(), SQLITE_READONLY) << name.toStdString();
        }
    };
    // Read-only because the name asks for it, for any user (where the library reads names as URIs)...
    if (sqlite3_compileoption_used("USE_URI") == 1) {
        expectRefused(QStringLiteral("file:%1?mode=ro").arg(path()));
    }
    // ...and because this process may not write the file.
    const UnwritableFile unwritable(path());
    if (unwritable.isActive()) {
        expectRefused(path());
    }
    EXPECT_EQ(fileBytes(path()), before);
}

TEST(DatabaseErrorTest, DamageIsEveryFormOfACorruptFileOrNoDatabase)
{
    const std::pair<int, bool> cases[] = {
        { SQLITE_CORRUPT, true },
        { SQLITE_CORRUPT_INDEX, true },
        { SQLITE_CORRUPT_VTAB, true },
        { SQLITE_NOTADB, true },
        { SQLITE_READONLY, false },
        { SQLITE_IOERR_WRITE, false },
        { SQLITE_FULL, false },
        { SQLITE_ERROR, false },
    };
    for (const auto& [code, isDamage] : cases) {
        EXPECT_EQ(DatabaseError(code, QStringLiteral("x")).isDamage(), isDamage) << code;
    }
}

// The errors that say the file is damaged go to the configuration's onDamage, from whichever statement met them:
// the first one of the open for a file that is no database, a read for damaged pages.
TEST_F(DatabasePoolTest, DamageErrorsReachTheConfigurationBeforeTheyAreThrown)
{
    std::mutex mutex;
    QList<int> reported;
    Configuration configuration;
    configuration.onDamage = [&](const DatabaseError& error) {
        std::lock_guard lock(mutex);
        reported.append(error.resultCode());
    };
    const auto thrownByReadingAll = [&]() -> std::optional<DatabaseError> {
        try {
            const auto db = DatabasePool::open(path(), configuration);
            EXPECT_THROW(db->read([](Database& database) { database.execute(QStringLiteral("SELECT nonsense(")); }),
                DatabaseError);
            db->read(
                [](Database& database) { database.execute(QStringLiteral("SELECT SUM(LENGTH(value)) FROM others")); });
        } catch (const DatabaseError& error) {
            return error;
        }
        return std::nullopt;
    };
    {
        const auto db = DatabasePool::open(path());
        db->write([](Database& database) {
            database.execute(QStringLiteral("CREATE TABLE others (value TEXT)"));
            for (int row = 0; row < 400; ++row) {
                database.execute(
                    QStringLiteral("INSERT INTO others VALUES (?)"), { QString(1000, QChar(u'a' + row % 26)) });
            }
        });
    } // the last connection moves the log into the file
    EXPECT_FALSE(thrownByReadingAll().has_value());
    EXPECT_TRUE(reported.isEmpty());

    ASSERT_FALSE(damageDatabasePages(path(), 0.5, 4).isEmpty());
    const auto damaged = thrownByReadingAll();
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->resultCode() & 0xff, SQLITE_CORRUPT);
    EXPECT_EQ(reported, QList<int>{ damaged->resultCode() });

    reported.clear();
    QFile garbage(path());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    const auto noDatabase = thrownByReadingAll();
    ASSERT_TRUE(noDatabase);
    EXPECT_EQ(noDatabase->resultCode(), SQLITE_NOTADB);
    EXPECT_EQ(reported, QList<int>{ SQLITE_NOTADB });
}

// Another process opening the database as it is being made (a test reading it, a backup tool) also switches it to
// the write-ahead log: SQLite refuses one of two such switches at once without waiting, and neither opening fails.
TEST_F(DatabasePoolTest, TwoOpeningsOfANewDatabaseAtOnceBothSucceed)
{
    for (int round = 0; round < 40; ++round) {
        const QString file = m_folder.filePath(QStringLiteral("new-%1.sqlite").arg(round));
        Rendezvous rendezvous(2);
        const auto openAtOnce = [&] {
            rendezvous.arriveAndWait();
            return DatabasePool::open(file);
        };
        auto first = std::async(std::launch::async, openAtOnce);
        auto second = std::async(std::launch::async, openAtOnce);
        for (auto* opening : { &first, &second }) {
            try {
                const auto pool = opening->get();
                EXPECT_EQ(pool->read([](Database& db) {
                    return db.fetchOne<QString>(
                        { QStringLiteral("PRAGMA journal_mode"), {} }, [](const Row& row) { return row.text(0); });
                }),
                    QStringLiteral("wal"));
            } catch (const DatabaseError& error) {
                ADD_FAILURE() << "round " << round << ": " << error.what();
            }
        }
    }
}
