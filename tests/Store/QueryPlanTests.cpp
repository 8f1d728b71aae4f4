#include "Database/DatabaseQueue.h"
#include "Store/App/App.h"
#include "Store/History/History.h"
#include "Store/History/HistoryListEntries.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/HistorySearchTexts.h"
#include "Store/History/NewestHistories.h"
#include "Store/PasteboardItem/AssetNames.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/RecordQueries.h"
#include "Store/Snippet/Snippet.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

// Each lookup the program makes is answered through an index, checked on the statements the code itself
// builds: a lookup that changes shape, or an index that goes missing, fails here rather than turning into a
// scan of 100,000 rows.

namespace {

struct PlanCase {
    const char* name;
    SqlStatement statement;
    // Whether the rows must come in the index's order: no sorting step after the lookup.
    bool orderedByIndex;
};

QStringList queryPlan(DatabaseQueue& db, const SqlStatement& statement)
{
    return db.read([&](Database& d) {
        return d.fetchAll<QString>({ QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql, statement.arguments },
            [](const Row& row) { return row.text(3); });
    });
}

// A line of the plan that reads a whole table without an index ("SCAN histories"); virtual tables, which
// are the search index itself, and sub-selects of a few rows are fine.
bool isFullScan(const QString& line)
{
    static const QRegularExpression scan(QStringLiteral(R"(^SCAN (\w+)$)"));
    return scan.match(line).hasMatch();
}

QList<PlanCase> lookups()
{
    const QUuid id = QUuid::createUuid();
    const QString twoTerms = QStringLiteral("meeting invoice");
    const auto pasteList
        = [&](HistorySortOrder order) { return newestHistoriesStatements(twoTerms, order, 500, true); };
    return {
        { "duplicate by hash", firstRow(History::byHash(QStringLiteral("h"))).selectStatement(), false },
        { "a history's items in order", pasteboardItemsOfHistory(id).selectStatement(), true },
        { "latest by copy date", newestHistoriesStatements({}, HistorySortOrder::DateCopied, 500, false).all, true },
        { "latest by creation date", newestHistoriesStatements({}, HistorySortOrder::DateCreated, 500, false).all,
            true },
        { "recent histories panel by copy date",
            newestHistoriesRequest(HistorySortOrder::DateCopied, 12).selectStatement(), true },
        { "recent histories panel by creation date",
            newestHistoriesRequest(HistorySortOrder::DateCreated, 12).selectStatement(), true },
        { "paste-history shortcut's n-th newest", newestHistoryIDStatement(HistorySortOrder::DateCopied, 8), true },
        { "main window's first page by copy date", firstListedEntriesStatement(HistorySortOrder::DateCopied, 60),
            true },
        { "main window's first page by creation date", firstListedEntriesStatement(HistorySortOrder::DateCreated, 60),
            true },
        { "oldest to trim", History::leastRecentlyCopied(id, 10).selectStatement(), true },
        { "app by bundle identifier",
            firstRow(App::byBundleIdentifier(QStringLiteral("org.example"))).selectStatement(), false },
        { "snippet by abbreviation", firstRow(snippetsWithAbbreviation(id, QStringLiteral("ADDR"))).selectStatement(),
            false },
        { "paste list search walking the copy date's index", pasteList(HistorySortOrder::DateCopied).walk, true },
        { "paste list search walking the creation date's index", pasteList(HistorySortOrder::DateCreated).walk, true },
        { "paste list search's candidate count", pasteList(HistorySortOrder::DateCopied).candidateCount, false },
        { "paste list search over all by copy date", pasteList(HistorySortOrder::DateCopied).all, false },
        { "paste list search over all by creation date", pasteList(HistorySortOrder::DateCreated).all, false },
        { "paste list search of short terms, in the date's order",
            newestHistoriesStatements(QStringLiteral("er in"), HistorySortOrder::DateCopied, 500, false).all, true },
        { "main window search", matchingHistoryIDsStatement(twoTerms, true, std::nullopt), false },
        { "main window search of the histories its held texts cannot decide",
            matchingHistoryIDsStatement(QStringLiteral("er in"), true, QList<QUuid>{ id, QUuid::createUuid() }),
            false },
        { "asset file names at start", AssetNames::statement(), false },
        { "histories of favicon files at start", History::storedIDs({ id, QUuid::createUuid() }), false },
    };
}

} // namespace

TEST(QueryPlanTest, EveryLookupUsesAnIndex)
{
    auto db = makeTestDatabase();
    for (const PlanCase& lookup : lookups()) {
        SCOPED_TRACE(lookup.name);
        const QStringList plan = queryPlan(*db, lookup.statement);
        ASSERT_FALSE(plan.isEmpty());
        const QString shown = plan.join(QLatin1String(" | ")) + QLatin1String("\n") + lookup.statement.sql;
        EXPECT_TRUE(std::none_of(plan.begin(), plan.end(), isFullScan)) << shown.toStdString();
        EXPECT_TRUE(std::any_of(plan.begin(), plan.end(), [](const QString& line) {
            return line.contains(QLatin1String("INDEX")) || line.contains(QLatin1String("PRIMARY KEY"));
        })) << shown.toStdString();
        if (lookup.orderedByIndex) {
            // Sorting only the histories of one date among themselves (a tie-breaker) keeps the walk.
            const bool sortsAll = std::any_of(plan.begin(), plan.end(),
                [](const QString& line) { return line.contains(QLatin1String("TEMP B-TREE FOR ORDER BY")); });
            EXPECT_FALSE(sortsAll) << shown.toStdString();
        }
    }
}

// Deleting a history deletes its pasteboard items through the foreign key; SQLite finds them through an
// index whose first column is the key's, or else reads the whole table for every history deleted.
TEST(QueryPlanTest, CascadingDeleteOfAHistorysItemsHasAnIndex)
{
    auto db = makeTestDatabase();
    db->read([](Database& d) {
        const auto keys = d.fetchAll<QString>(
            { QStringLiteral(
                  R"(SELECT "from" FROM pragma_foreign_key_list('pasteboardItems') WHERE "table" = 'histories')"),
                {} },
            [](const Row& row) { return row.text(0); });
        ASSERT_EQ(keys, QStringList{ QStringLiteral("historyID") });
        const auto leading
            = d.fetchAll<QString>({ QStringLiteral("SELECT ii.name FROM pragma_index_list('pasteboardItems') AS il, "
                                                   "pragma_index_info(il.name) AS ii WHERE ii.seqno = 0"),
                                      {} },
                [](const Row& row) { return row.text(0); });
        EXPECT_TRUE(leading.contains(keys.first())) << leading.join(u',').toStdString();
    });
}
