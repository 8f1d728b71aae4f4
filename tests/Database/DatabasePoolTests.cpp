#include "DatabaseTestKit.h"

#include "Database/DatabaseError.h"
#include "Database/DatabasePool.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <condition_variable>
#include <future>
#include <mutex>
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
