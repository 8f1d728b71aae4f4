#include "DatabaseTestKit.h"

#include "Database/DatabaseError.h"
#include "Database/DatabasePool.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>

namespace {

using namespace std::chrono_literals;

// Long enough for a wrongly scheduled fetch to show up after the awaited one.
constexpr auto kSettle = 100ms;

using ObservationTest = EachDatabaseKind;

struct Observed {
    std::atomic<int> fetches{ 0 };
    QList<qint64> values;
    QList<QString> errors;
    bool allOnMainThread = true;
};

void record(Observed& observed, qint64 value)
{
    observed.values << value;
    observed.allOnMainThread = observed.allOnMainThread && QThread::currentThread() == qApp->thread();
}

DatabaseObservation observeCount(DatabaseWriter& db, const QString& table, Observed& observed)
{
    return db.observe<qint64>(
        [&observed, table](Database& database) {
            ++observed.fetches;
            return *database.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table), {} });
        },
        [&observed](qint64 value) { record(observed, value); },
        [&observed](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const DatabaseError& databaseError) {
                observed.errors << databaseError.message();
            }
        });
}

// Runs the statements in order in one write.
void execute(DatabaseWriter& db, const QStringList& statements)
{
    db.write([&](Database& database) {
        for (const QString& statement : statements) {
            database.execute(statement);
        }
    });
}

} // namespace

TEST_P(ObservationTest, FetchesAgainAfterCommitsThatChangeATableItRead)
{
    struct Case {
        const char* label;
        const char* observedTable;
        const char* write;
        bool fetchesAgain;
    };
    const Case cases[] = {
        { "insert", "children", "INSERT INTO children (parentID) VALUES ('p')", true },
        { "update leaving the result equal", "children", "UPDATE children SET name = 'renamed'", true },
        { "delete cascaded from another table", "children", "DELETE FROM parents WHERE id = 'p'", true },
        // Without foreign keys or triggers SQLite would empty the table without reporting single rows.
        { "delete of every row", "others", "DELETE FROM others", true },
        { "change of another table", "children", "INSERT INTO others VALUES (3)", false },
        { "a write that changes no row", "children", "DELETE FROM children WHERE 0", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString table = QString::fromUtf8(c.observedTable);
        const auto db = open();
        db->write([](Database& database) { createFamilySchema(database); });
        execute(*db,
            { QStringLiteral("INSERT INTO parents (id) VALUES ('p'), ('q')"),
                QStringLiteral("INSERT INTO children (parentID) VALUES ('p'), ('p')"),
                QStringLiteral("INSERT INTO others VALUES (1), (2)") });
        Observed observed;
        const DatabaseObservation observation = observeCount(*db, table, observed);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return observed.values == QList<qint64>{ 2 }; }));

        execute(*db, { QString::fromUtf8(c.write) });
        // A later change of the observed table shows that the case's write has been dealt with.
        execute(*db,
            { table == QLatin1String("others") ? QStringLiteral("INSERT INTO others VALUES (9)")
                                               : QStringLiteral("INSERT INTO children (parentID) VALUES ('q')") });
        const qint64 final = rowCount(*db, table);
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return !observed.values.isEmpty() && observed.values.last() == final; }));
        TestSupport::spin(kSettle);

        const int expectedFetches = c.fetchesAgain ? 3 : 2;
        EXPECT_EQ(observed.fetches.load(), expectedFetches);
        EXPECT_EQ(observed.values.size(), expectedFetches);
        EXPECT_TRUE(observed.allOnMainThread);
    }
}

TEST_P(ObservationTest, DestroyingTheHandleDropsEvenDeliveriesAlreadyQueued)
{
    // One reader: once a read on the main thread got it, the observation's fetch has queued its delivery.
    const auto db = open(Configuration{ true, 1 });
    db->write([](Database& database) { createFamilySchema(database); });
    Observed observed;
    std::optional<DatabaseObservation> observation = observeCount(*db, QStringLiteral("others"), observed);
    ASSERT_TRUE(waitWithoutEvents([&] { return observed.fetches.load() == 1; }));
    db->read([](Database&) {});
    observation.reset();
    drainMainThread();
    execute(*db, { QStringLiteral("INSERT INTO others VALUES (1)") });
    TestSupport::spin(kSettle);
    EXPECT_TRUE(observed.values.isEmpty());
    EXPECT_EQ(observed.fetches.load(), 1);
}

TEST_P(ObservationTest, AFailedFetchReportsOnTheMainThreadAndAnyLaterCommitRetriesIt)
{
    const auto db = open();
    Observed observed;
    bool errorOnMainThread = false;
    const DatabaseObservation observation = db->observe<qint64>(
        [](Database& database) {
            return *database.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM later"), {} });
        },
        [&](qint64 value) { record(observed, value); },
        [&](std::exception_ptr) {
            errorOnMainThread = QThread::currentThread() == qApp->thread();
            observed.errors << QStringLiteral("failed");
        });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return observed.errors.size() == 1; }));
    EXPECT_TRUE(errorOnMainThread);

    execute(*db, { QStringLiteral("CREATE TABLE later (x)"), QStringLiteral("INSERT INTO later VALUES (1)") });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return observed.values == QList<qint64>{ 1 }; }));
}

INSTANTIATE_TEST_SUITE_P(
    Database, ObservationTest, testing::Values(DatabaseKind::Pool, DatabaseKind::Queue), databaseKindName);

TEST(PoolObservation, CommitsDuringAFetchCauseExactlyOneMoreFetchWithTheLatestRows)
{
    QTemporaryDir folder;
    const auto db = DatabasePool::open(folder.filePath(QStringLiteral("db.sqlite")));
    execute(*db, { QStringLiteral("CREATE TABLE t (x)") });
    std::atomic<int> fetches{ 0 };
    std::promise<void> secondFetchRead;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    QList<qint64> values;
    const DatabaseObservation observation = db->observe<qint64>(
        [&](Database& database) {
            const qint64 count = *database.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM t"), {} });
            if (++fetches == 2) {
                secondFetchRead.set_value();
                released.wait_for(10s);
            }
            return count;
        },
        [&](qint64 value) { values << value; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return values.size() == 1; }));

    execute(*db, { QStringLiteral("INSERT INTO t VALUES (1)") });
    ASSERT_EQ(secondFetchRead.get_future().wait_for(10s), std::future_status::ready);
    for (int index = 0; index < 3; ++index) {
        execute(*db, { QStringLiteral("INSERT INTO t VALUES (1)") });
    }
    release.set_value();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return values.size() == 3; }));
    TestSupport::spin(kSettle);
    EXPECT_EQ(values, (QList<qint64>{ 0, 1, 4 }));
    EXPECT_EQ(fetches.load(), 3);
}
