#include "DatabaseTestKit.h"

#include "Database/Column.h"
#include "Database/Connection.h"
#include "Database/Database.h"
#include "Database/Request.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

const Column kID(QStringLiteral("id"));
const Column kName(QStringLiteral("name"));
const Column kScore(QStringLiteral("score"));
const TableDescription kPeople{ QStringLiteral("people"), { kID, kName, kScore } };

// A throw-away database holding the people table, with a few rows whose names test quoting and case.
class QueryBuilderOnDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        m_connection = Connection::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, {});
        m_database = std::make_unique<Database>(*m_connection);
        m_database->execute(QStringLiteral("CREATE TABLE \"people\" (\"id\" INTEGER PRIMARY KEY, \"name\" TEXT, "
                                           "\"score\" INTEGER)"));
        m_database->insertRows(kPeople,
            { { 1, QStringLiteral("Ann"), 10 }, { 2, QStringLiteral("bob"), 20 },
                { 3, QStringLiteral("O'Brien"), std::monostate{} }, { 4, QStringLiteral("Bobby \"B\""), 40 } });
    }

    QList<qint64> idsMatching(const Request& request)
    {
        return m_database->fetchAll<qint64>(
            request.order({ kID.asc() }).selectStatement(), [](const Row& row) { return row.int64(0); });
    }

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Database> m_database;
};

} // namespace

TEST(QueryBuilder, BuildsStatementsWithBoundArguments)
{
    const Request all(kPeople);
    struct Case {
        const char* label;
        SqlStatement statement;
        QString sql;
        QList<SqlValue> arguments;
    };
    const Case cases[] = {
        { "select everything", all.selectStatement(), R"(SELECT "id", "name", "score" FROM "people")", {} },
        { "filtered, ordered, limited",
            all.filter(kName == QStringLiteral("x")).order({ kScore.desc(), kID.asc() }).limit(5, 10).selectStatement(),
            R"(SELECT "id", "name", "score" FROM "people" WHERE "name" = ? )"
            R"(ORDER BY "score" DESC, "id" ASC LIMIT ? OFFSET ?)",
            { QStringLiteral("x"), qint64(5), qint64(10) } },
        { "two filters are ANDed",
            all.filter(kScore > 1).filter(kName.isNull() || kName.like(QStringLiteral("%a%"))).selectStatement(),
            R"(SELECT "id", "name", "score" FROM "people" )"
            R"(WHERE ("score" > ?) AND (("name" IS NULL) OR ("name" COLLATE NOCASE LIKE ?)))",
            { qint64(1), QStringLiteral("%a%") } },
        { "count", all.filter(kScore >= 3).countStatement(), R"(SELECT COUNT(*) FROM "people" WHERE "score" >= ?)",
            { qint64(3) } },
        { "count of a limited request counts at most the limit", all.limit(2).countStatement(),
            R"(SELECT COUNT(*) FROM (SELECT 1 FROM "people" LIMIT ? OFFSET ?))", { qint64(2), qint64(0) } },
        { "delete", all.filter(kID.in({ 1, 2 })).deleteStatement(), R"(DELETE FROM "people" WHERE "id" IN (?, ?))",
            { qint64(1), qint64(2) } },
        { "delete of the oldest rows", all.order({ kScore.asc() }).limit(3).deleteStatement(),
            R"(DELETE FROM "people" WHERE rowid IN (SELECT rowid FROM "people" ORDER BY "score" ASC LIMIT ? OFFSET ?))",
            { qint64(3), qint64(0) } },
        { "update", all.filter(kID == 7).updateStatement({ kName.set(QStringLiteral("n")), kScore.incremented(2) }),
            R"(UPDATE "people" SET "name" = ?, "score" = "score" + ? WHERE "id" = ?)",
            { QStringLiteral("n"), qint64(2), qint64(7) } },
        { "case-insensitive equality", all.filter(kName.collatedNoCaseEquals(QStringLiteral("ann"))).countStatement(),
            R"(SELECT COUNT(*) FROM "people" WHERE "name" = ? COLLATE NOCASE)", { QStringLiteral("ann") } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.statement.sql, c.sql) << c.label;
        EXPECT_EQ(c.statement.arguments, c.arguments) << c.label;
    }
}

TEST(QueryBuilder, QuotesIdentifiersItIsGiven)
{
    const TableDescription odd{ QStringLiteral("we\"ird"), { Column(QStringLiteral("a\"b")) } };
    EXPECT_EQ(Request(odd).selectStatement().sql, QStringLiteral(R"(SELECT "a""b" FROM "we""ird")"));
}

TEST(QueryBuilder, UpdateWithoutAssignmentsIsRefused)
{
    EXPECT_THROW((void)Request(kPeople).updateStatement({}), std::invalid_argument);
}

TEST_F(QueryBuilderOnDatabase, ConditionsSelectTheRowsTheyDescribe)
{
    const Request all(kPeople);
    struct Case {
        const char* label;
        SqlExpression condition;
        QList<qint64> ids;
    };
    const Case cases[] = {
        { "no condition", SqlExpression::all(), { 1, 2, 3, 4 } },
        { "equality with NULL finds NULL", kScore == SqlValue(), { 3 } },
        { "inequality with NULL finds the rest", kScore != SqlValue(), { 1, 2, 4 } },
        { "IS", kScore.is(SqlValue()), { 3 } },
        { "empty IN matches nothing", kID.in({}), {} },
        { "negated empty IN matches everything", !kID.in({}), { 1, 2, 3, 4 } },
        { "negated no condition matches nothing", !SqlExpression::all(), {} },
        { "OR with no condition matches everything", kID == 1 || SqlExpression::all(), { 1, 2, 3, 4 } },
        { "LIKE ignores case", kName.like(QStringLiteral("BOB%")), { 2, 4 } },
        { "LIKE wildcards keep their meaning", kName.like(QStringLiteral("_nn")), { 1 } },
        { "NOCASE equality", kName.collatedNoCaseEquals(QStringLiteral("BOB")), { 2 } },
        { "precedence kept by parentheses", (kID == 1 || kID == 2) && kScore > 15, { 2 } },
        { "a quote in a value is data", kName == QStringLiteral("O'Brien"), { 3 } },
        { "a double quote in a value is data", kName.like(QStringLiteral("%\"B\"")), { 4 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idsMatching(all.filter(c.condition)), c.ids) << c.label;
    }
}

TEST_F(QueryBuilderOnDatabase, HostileTextIsBoundAsData)
{
    const QString hostile = QStringLiteral("x'); DROP TABLE \"people\"; --");
    const Request all(kPeople);
    m_database->run(all.filter(kID == 1).updateStatement({ kName.set(hostile) }));
    for (const SqlExpression& condition :
        { kName == hostile, kName.like(hostile), kName.in({ hostile }), kName.collatedNoCaseEquals(hostile) }) {
        EXPECT_EQ(idsMatching(all.filter(condition)), QList<qint64>{ 1 }) << condition.sql.toStdString();
    }
    m_database->run(all.filter(kName == QStringLiteral("'; DROP TABLE people; --")).deleteStatement());
    EXPECT_EQ(m_database->fetchInt(all.countStatement()), 4);
    const auto stored = m_database->fetchOne<QString>(
        all.filter(kID == 1).selectStatement(), [](const Row& row) { return row.text(1); });
    EXPECT_EQ(stored, hostile);
}

TEST_F(QueryBuilderOnDatabase, LimitedDeleteAndUpdateTouchOnlyTheChosenRows)
{
    const Request byScore = Request(kPeople).filter(kScore.isNotNull()).order({ kScore.desc() });
    m_database->run(byScore.limit(1).updateStatement({ kScore.incremented(5) }));
    EXPECT_EQ(m_database->fetchInt(Request(kPeople).filter(kID == 4).order({}).countStatement()), 1);
    EXPECT_EQ(m_database->fetchInt({ QStringLiteral("SELECT score FROM people WHERE id = 4"), {} }), 45);
    EXPECT_EQ(m_database->fetchInt({ QStringLiteral("SELECT score FROM people WHERE id = 2"), {} }), 20);

    m_database->run(byScore.limit(2, 1).deleteStatement());
    EXPECT_EQ(idsMatching(Request(kPeople)), (QList<qint64>{ 3, 4 }));
    EXPECT_EQ(m_database->fetchInt(Request(kPeople).limit(1).countStatement()), 1);
}

TEST(QueryBuilder, RefinementsLeaveTheOriginalRequestAlone)
{
    const Request base = Request(kPeople).filter(kScore > 1);
    const Request narrowed = base.filter(kID == 2).limit(1, 3);
    EXPECT_EQ(base.selectStatement().arguments.size(), 1);
    EXPECT_FALSE(base.limitCount().has_value());
    EXPECT_EQ(narrowed.limitCount(), 1);
    EXPECT_EQ(narrowed.offset(), 3);
}
