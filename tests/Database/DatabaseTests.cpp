#include "DatabaseTestKit.h"

#include "Database/Connection.h"
#include "Database/Database.h"
#include "Database/DatabaseError.h"
#include "Database/Row.h"
#include "Database/Statement.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <limits>

namespace {

// One private in-memory connection, enough for the statement-level behaviour of Database.
class DatabaseOnConnection : public testing::Test {
protected:
    void SetUp() override
    {
        m_connection = Connection::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, {});
        m_database = std::make_unique<Database>(*m_connection);
        m_database->execute(QStringLiteral("CREATE TABLE t (a, b, c)"));
    }

    qint64 count(const QString& table = QStringLiteral("t"))
    {
        return m_database->fetchInt({ QStringLiteral("SELECT COUNT(*) FROM ") + table, {} }).value_or(-1);
    }

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Database> m_database;
};

const TableDescription kT{ QStringLiteral("t"),
    { Column(QStringLiteral("a")), Column(QStringLiteral("b")), Column(QStringLiteral("c")) } };

} // namespace

TEST_F(DatabaseOnConnection, ExecuteRefusesTextWithMoreThanOneStatementAndRunsNoneOfIt)
{
    try {
        m_database->execute(QStringLiteral("INSERT INTO t VALUES (1, 2, 3); DROP TABLE t"));
        FAIL() << "two statements were accepted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.resultCode(), SQLITE_MISUSE);
    }
    EXPECT_EQ(count(), 0);
    // A trailing semicolon or comment is not a second statement.
    m_database->execute(QStringLiteral("INSERT INTO t VALUES (1, 2, 3); -- done"));
    EXPECT_EQ(count(), 1);
}

TEST_F(DatabaseOnConnection, ErrorsCarryCodeMessageAndStatement)
{
    struct Case {
        const char* label;
        std::function<void()> action;
        int resultCode;
        const char* what;
    };
    const Case cases[] = {
        { "prepare", [&] { m_database->execute(QStringLiteral("SELECT * FROM missing")); }, SQLITE_ERROR,
            "SQLite error 1: no such table: missing - while executing `SELECT * FROM missing`" },
        { "step",
            [&] {
                m_database->execute(QStringLiteral("CREATE TABLE k (x UNIQUE)"));
                m_database->execute(QStringLiteral("INSERT INTO k VALUES (1), (1)"));
            },
            SQLITE_CONSTRAINT_UNIQUE,
            "SQLite error 2067: UNIQUE constraint failed: k.x - while executing `INSERT INTO k VALUES (1), (1)`" },
        { "too few arguments", [&] { m_database->execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"), { 1 }); },
            SQLITE_RANGE,
            "SQLite error 25: the statement takes 3 arguments, 1 were given - while executing `INSERT INTO t VALUES "
            "(?, ?, ?)`" },
        { "too many arguments", [&] { m_database->execute(QStringLiteral("SELECT 1"), { 1 }); }, SQLITE_RANGE,
            "SQLite error 25: the statement takes 0 arguments, 1 were given - while executing `SELECT 1`" },
    };
    for (const Case& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << c.label << ": no error";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.resultCode(), c.resultCode) << c.label;
            EXPECT_STREQ(error.what(), c.what) << c.label;
        }
    }
}

TEST_F(DatabaseOnConnection, ValuesRoundTripWithTheirStorageClass)
{
    const QByteArray bytesWithZeros("\0a\0", 3);
    const SqlValue values[] = {
        std::monostate{},
        std::numeric_limits<qint64>::min(),
        std::numeric_limits<qint64>::max(),
        2.5,
        QStringLiteral("Grüße, 世界 🙂"),
        QString(),
        bytesWithZeros,
        QByteArray(),
    };
    for (const SqlValue& value : values) {
        m_database->execute(QStringLiteral("DELETE FROM t"));
        m_database->execute(QStringLiteral("INSERT INTO t (a) VALUES (?)"), { value });
        m_database->forEachRow(QStringLiteral("SELECT a, typeof(a) FROM t"), {}, [&](const Row& row) {
            EXPECT_EQ(row.value(0), value) << row.text(1).toStdString();
            EXPECT_EQ(row.isNull(0), std::holds_alternative<std::monostate>(value));
        });
    }
}

TEST_F(DatabaseOnConnection, RowReadsByPositionAndRefusesMissingColumns)
{
    m_database->forEachRow(QStringLiteral("SELECT 7 AS seven, 'x' AS ex, NULL AS missing"), {}, [](const Row& row) {
        EXPECT_EQ(row.columnCount(), 3);
        EXPECT_EQ(row.columnName(1), QStringLiteral("ex"));
        EXPECT_EQ(row.int64(0), 7);
        EXPECT_EQ(row.text(0), QStringLiteral("7"));
        EXPECT_EQ(row.real(0), 7.0);
        EXPECT_EQ(row.text(2), QString());
        EXPECT_EQ(row.sql(), QStringLiteral("SELECT 7 AS seven, 'x' AS ex, NULL AS missing"));
        EXPECT_THROW((void)row.int64(3), DatabaseError);
        EXPECT_THROW((void)row.isNull(-1), DatabaseError);
    });
}

TEST_F(DatabaseOnConnection, FetchFormsAndChangesCount)
{
    m_database->insertRows(
        kT, { { 1, 10, std::monostate{} }, { 2, 20, std::monostate{} }, { 3, 30, std::monostate{} } });
    EXPECT_EQ(m_database->changesCount(), 3);
    const auto decode = std::function<qint64(const Row&)>([](const Row& row) { return row.int64(0); });
    EXPECT_EQ(m_database->fetchAll<qint64>({ QStringLiteral("SELECT b FROM t ORDER BY a DESC"), {} }, decode),
        (QList<qint64>{ 30, 20, 10 }));
    EXPECT_EQ(
        m_database->fetchOne<qint64>({ QStringLiteral("SELECT b FROM t WHERE a > ? ORDER BY a"), { 1 } }, decode), 20);
    EXPECT_EQ(
        m_database->fetchOne<qint64>({ QStringLiteral("SELECT b FROM t WHERE a > 9"), {} }, decode), std::nullopt);
    EXPECT_EQ(m_database->fetchInt({ QStringLiteral("SELECT c FROM t"), {} }), std::nullopt);
    EXPECT_EQ(m_database->fetchInt({ QStringLiteral("SELECT a FROM t WHERE a > 9"), {} }), std::nullopt);
    m_database->execute(QStringLiteral("UPDATE t SET c = 1 WHERE a >= 2"));
    EXPECT_EQ(m_database->changesCount(), 2);
}

TEST_F(DatabaseOnConnection, DecodeErrorsStopTheFetchAndPropagate)
{
    m_database->insertRows(kT, { { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } });
    int decoded = 0;
    const auto failOnSecond = std::function<qint64(const Row&)>([&](const Row& row) {
        if (++decoded == 2) {
            throw std::runtime_error("bad row");
        }
        return row.int64(0);
    });
    EXPECT_THROW(
        m_database->fetchAll<qint64>({ QStringLiteral("SELECT a FROM t"), {} }, failOnSecond), std::runtime_error);
    EXPECT_EQ(decoded, 2);
}

TEST_F(DatabaseOnConnection, InsertRowsSplitsAtTheParameterLimitAndStoresEveryRowInOrder)
{
    sqlite3_limit(m_connection->handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 10); // three rows of three per statement
    QList<QList<SqlValue>> rows;
    for (qint64 index = 0; index < 11; ++index) {
        rows.append({ index, QStringLiteral("row %1").arg(index), QByteArray(1, char(index)) });
    }
    m_database->insertRows(kT, rows);
    const auto stored = m_database->fetchAll<QList<SqlValue>>(
        { QStringLiteral("SELECT a, b, c FROM t ORDER BY rowid"), {} }, [](const Row& row) {
            return QList<SqlValue>{ row.value(0), row.value(1), row.value(2) };
        });
    EXPECT_EQ(stored, rows);
}

TEST_F(DatabaseOnConnection, InsertRowsRefusesARowOfTheWrongWidthBeforeInsertingAnything)
{
    EXPECT_THROW(m_database->insertRows(kT, { { 1, 2, 3 }, { 1, 2 } }), DatabaseError);
    EXPECT_EQ(count(), 0);
}

// Statements are kept for reuse by their text: a run must not see the values, the rows or the failure of an
// earlier run of the same text, a run nested in another of the same text must work, and observations must
// still learn which tables a reused statement reads.
TEST_F(DatabaseOnConnection, AReusedStatementStartsAfreshEachRun)
{
    m_database->execute(QStringLiteral("CREATE TABLE u (x)"));
    const QString insert = QStringLiteral("INSERT INTO t (a, b, c) VALUES (?, ?, ?)");
    m_database->execute(insert, { qint64(1), QByteArray(100000, 'x'), QStringLiteral("one") });
    m_database->execute(insert, { qint64(2), std::monostate(), QStringLiteral("two") });
    EXPECT_EQ(m_database->fetchInt({ QStringLiteral("SELECT COUNT(*) FROM t WHERE b IS NULL"), {} }), 1);

    // A run stopped after its first row, then the same text again: every row, from the first.
    const QString select = QStringLiteral("SELECT a FROM t ORDER BY a");
    QList<qint64> seen;
    m_database->forEachRow(select, {}, [&](const Row& row) {
        seen.append(row.int64(0));
        // The same text inside its own run.
        m_database->forEachRow(select, {}, [&](const Row& inner) { seen.append(10 + inner.int64(0)); });
    });
    EXPECT_EQ(seen, (QList<qint64>{ 1, 11, 12, 2, 11, 12 }));

    // A run that failed (a constraint) leaves the next run of the text working.
    m_database->execute(QStringLiteral("CREATE UNIQUE INDEX t_a ON t (a)"));
    EXPECT_THROW(m_database->execute(insert, { qint64(1), std::monostate(), QString() }), DatabaseError);
    m_database->execute(insert, { qint64(3), std::monostate(), QStringLiteral("three") });
    EXPECT_EQ(count(), 3);

    // Reads are reported for a statement prepared before the tracking began.
    const QString join = QStringLiteral("SELECT COUNT(*) FROM t JOIN u ON u.x = t.a");
    m_database->fetchInt({ join, {} });
    m_connection->startTrackingReads();
    m_database->fetchInt({ join, {} });
    EXPECT_EQ(m_connection->stopTrackingReads(), (QSet<QString>{ QStringLiteral("t"), QStringLiteral("u") }));
}

// The run observer is what the check of the program's statements at scale stands on: a statement that walks a
// table must be told as walking it, one that seeks must not, and a statement kept for reuse counts each run alone.
TEST_F(DatabaseOnConnection, TheRunObserverTellsTheRowsEachRunWalkedReturnedAndChanged)
{
    m_database->execute(QStringLiteral("CREATE INDEX t_a ON t (a)"));
    QList<QList<SqlValue>> rows;
    for (qint64 index = 0; index < 200; ++index) {
        rows.append({ index, index % 10, QStringLiteral("row %1").arg(index) });
    }
    m_database->insertRows(kT, rows);

    QList<std::pair<QString, Statement::Run>> runs;
    Statement::setRunObserver([&](const QString& sql, const Statement::Run& run) { runs.append({ sql, run }); });
    const auto runOf = [&](const auto& body) {
        runs.clear();
        body();
        return runs.size() == 1 ? runs.first().second : Statement::Run{ -1, -1 };
    };
    const QString walk = QStringLiteral("SELECT a FROM t WHERE b = ?");
    const QString seek = QStringLiteral("SELECT b FROM t WHERE a = ?");
    const auto fetch
        = [&](const QString& sql, qint64 value) { m_database->forEachRow(sql, { value }, [](const Row&) {}); };
    const Statement::Run walked = runOf([&] { fetch(walk, 3); });
    const Statement::Run walkedAgain = runOf([&] { fetch(walk, 4); });
    const Statement::Run sought = runOf([&] { fetch(seek, 7); });
    const Statement::Run changed
        = runOf([&] { m_database->execute(QStringLiteral("UPDATE t SET c = NULL WHERE b = ?"), { qint64(5) }); });
    Statement::setRunObserver({});

    EXPECT_EQ(walked.rows, 20);
    EXPECT_GE(walked.walkedRows, 199);
    EXPECT_LE(walked.walkedRows, 200);
    EXPECT_EQ(walkedAgain.walkedRows, walked.walkedRows); // counted from the run's start, not the statement's
    EXPECT_EQ(sought.rows, 1);
    EXPECT_EQ(sought.walkedRows, 0);
    EXPECT_EQ(changed.rows, 20);
    EXPECT_GE(changed.walkedRows, 199);
}
