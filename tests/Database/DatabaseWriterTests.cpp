#include "DatabaseTestKit.h"

#include "Database/DatabaseError.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

using DatabaseWriterTest = EachDatabaseKind;

QString insertedChildID(Database& database, const QString& parentID)
{
    database.execute(QStringLiteral("INSERT INTO children (id, parentID) VALUES (NULL, ?)"), { parentID });
    return *database.fetchOne<QString>(
        { QStringLiteral("SELECT id FROM children WHERE rowid = last_insert_rowid()"), {} },
        [](const Row& row) { return row.text(0); });
}

} // namespace

TEST_P(DatabaseWriterTest, InsertsWithoutAnIdGetAFreshUuid)
{
    const auto db = open();
    const QStringList ids = db->write([](Database& database) {
        createFamilySchema(database);
        database.execute(QStringLiteral("INSERT INTO parents (name) VALUES ('a'), ('b')"));
        database.execute(QStringLiteral("INSERT INTO parents (id, name) VALUES (NULL, 'c')"));
        QStringList result;
        database.forEachRow(
            QStringLiteral("SELECT id FROM parents"), {}, [&](const Row& row) { result << row.text(0); });
        return result;
    });
    ASSERT_EQ(ids.size(), 3);
    for (const QString& id : ids) {
        EXPECT_TRUE(isLowerCaseUuid(id)) << id.toStdString();
    }
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3);
}

TEST_P(DatabaseWriterTest, ForeignKeysFollowTheConfiguration)
{
    for (const bool enabled : { true, false }) {
        const auto db = open(Configuration{ enabled, 5 });
        db->write([](Database& database) { createFamilySchema(database); });
        const auto orphan = [&] {
            db->write([](Database& database) {
                database.execute(QStringLiteral("INSERT INTO children (parentID) VALUES ('nobody')"));
            });
        };
        if (enabled) {
            try {
                orphan();
                ADD_FAILURE() << "an orphan was accepted with foreign keys on";
            } catch (const DatabaseError& error) {
                EXPECT_EQ(error.resultCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
            }
            EXPECT_EQ(rowCount(*db, QStringLiteral("children")), 0);
        } else {
            EXPECT_NO_THROW(orphan());
            EXPECT_EQ(rowCount(*db, QStringLiteral("children")), 1);
        }
    }
}

TEST_P(DatabaseWriterTest, DeletingAParentCascadesToItsChildren)
{
    const auto db = open();
    db->write([](Database& database) {
        createFamilySchema(database);
        database.execute(QStringLiteral("INSERT INTO parents (id) VALUES ('p1'), ('p2')"));
        insertedChildID(database, QStringLiteral("p1"));
        insertedChildID(database, QStringLiteral("p1"));
        insertedChildID(database, QStringLiteral("p2"));
    });
    db->write([](Database& database) { database.execute(QStringLiteral("DELETE FROM parents WHERE id = 'p1'")); });
    EXPECT_EQ(rowCount(*db, QStringLiteral("children")), 1);
}

TEST_P(DatabaseWriterTest, AFailedWriteLeavesNothingBehind)
{
    const auto db = open();
    db->write([](Database& database) { createFamilySchema(database); });
    EXPECT_THROW(db->write([](Database& database) {
        database.execute(QStringLiteral("INSERT INTO others VALUES (1)"));
        throw std::runtime_error("changed my mind");
    }),
        std::runtime_error);
    EXPECT_THROW(db->write([](Database& database) {
        database.execute(QStringLiteral("INSERT INTO others VALUES (2)"));
        database.execute(QStringLiteral("INSERT INTO nowhere VALUES (2)"));
    }),
        DatabaseError);
    EXPECT_EQ(rowCount(*db, QStringLiteral("others")), 0);
    // The writer is usable again afterwards.
    db->write([](Database& database) { database.execute(QStringLiteral("INSERT INTO others VALUES (3)")); });
    EXPECT_EQ(rowCount(*db, QStringLiteral("others")), 1);
}

TEST_P(DatabaseWriterTest, ReadsCannotChangeTheDatabase)
{
    const auto db = open();
    db->write([](Database& database) { createFamilySchema(database); });
    try {
        db->read([](Database& database) { database.execute(QStringLiteral("INSERT INTO others VALUES (1)")); });
        ADD_FAILURE() << "a read wrote";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.resultCode() & 0xff, SQLITE_READONLY);
    }
    EXPECT_EQ(rowCount(*db, QStringLiteral("others")), 0);
    // A queue's one connection writes again after the read.
    db->write([](Database& database) { database.execute(QStringLiteral("INSERT INTO others VALUES (1)")); });
    EXPECT_EQ(rowCount(*db, QStringLiteral("others")), 1);
}

TEST_P(DatabaseWriterTest, AWriteInsideAWriteIsRefusedInsteadOfHanging)
{
    const auto db = open();
    EXPECT_THROW(db->write([&](Database&) { db->write([](Database&) {}); }), std::logic_error);
    EXPECT_NO_THROW(db->write([](Database&) {}));
}

TEST_P(DatabaseWriterTest, AsyncWritesRunInOrderSerializedWithBlockingWrites)
{
    const auto db = open();
    db->write([](Database& database) {
        database.execute(QStringLiteral("CREATE TABLE counter (value INTEGER)"));
        database.execute(QStringLiteral("INSERT INTO counter VALUES (0)"));
        database.execute(QStringLiteral("CREATE TABLE log (position INTEGER)"));
    });
    // Read, then write what was read plus one: a write interleaved with another would lose an increment.
    const auto increment = [](Database& database) {
        const qint64 value = *database.fetchInt({ QStringLiteral("SELECT value FROM counter"), {} });
        database.execute(QStringLiteral("UPDATE counter SET value = ?"), { value + 1 });
    };
    constexpr int kAsyncWrites = 40;
    int completed = 0;
    bool allOnMainThread = true;
    for (int index = 0; index < kAsyncWrites; ++index) {
        db->asyncWrite(
            [increment, index](Database& database) {
                increment(database);
                database.execute(QStringLiteral("INSERT INTO log VALUES (?)"), { index });
            },
            [&](std::exception_ptr error) {
                EXPECT_FALSE(error);
                allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread();
                ++completed;
            });
        db->write(increment);
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return completed == kAsyncWrites; }));
    EXPECT_TRUE(allOnMainThread);
    EXPECT_EQ(db->read([](Database& database) {
        return database.fetchInt({ QStringLiteral("SELECT value FROM counter"), {} });
    }),
        2 * kAsyncWrites);
    const auto positions = db->read([](Database& database) {
        return database.fetchAll<qint64>({ QStringLiteral("SELECT position FROM log ORDER BY rowid"), {} },
            [](const Row& row) { return row.int64(0); });
    });
    QList<qint64> expected;
    for (int index = 0; index < kAsyncWrites; ++index) {
        expected << index;
    }
    EXPECT_EQ(positions, expected);
}

TEST_P(DatabaseWriterTest, AsyncWriteReportsItsFailureOnTheMainThreadAndRollsBack)
{
    const auto db = open();
    db->write([](Database& database) { createFamilySchema(database); });
    std::optional<std::exception_ptr> result;
    bool onMainThread = false;
    db->asyncWrite(
        [](Database& database) {
            database.execute(QStringLiteral("INSERT INTO others VALUES (1)"));
            database.execute(QStringLiteral("INSERT INTO children (parentID) VALUES ('nobody')"));
        },
        [&](std::exception_ptr error) {
            onMainThread = QThread::currentThread() == qApp->thread();
            result = error;
        });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(onMainThread);
    ASSERT_TRUE(*result);
    try {
        std::rethrow_exception(*result);
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.resultCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
    EXPECT_EQ(rowCount(*db, QStringLiteral("others")), 0);
}

TEST_P(DatabaseWriterTest, AsyncWorkMayHoldTheLastReferenceToItsDatabase)
{
    auto db = open();
    const std::weak_ptr<DatabaseWriter> weak = db;
    bool completed = false;
    db->asyncWrite([keep = db](Database& database) { database.execute(QStringLiteral("CREATE TABLE t (x)")); },
        [&](std::exception_ptr error) { completed = !error; });
    db.reset();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return completed && weak.expired(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Database, DatabaseWriterTest, testing::Values(DatabaseKind::Pool, DatabaseKind::Queue), databaseKindName);
