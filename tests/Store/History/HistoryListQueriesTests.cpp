/*
 * Tests the history list's search filter, list filter and ordering against a fresh test database
 * per test. SetUp resets user folders and shared values, so the extractTextFromImages setting
 * starts at its default. add inserts a dated draft, titles runs a Request and collects the titles
 * in result order, and search builds a title-ordered request filtered by historySearchFilter. The
 * cases cover term matching, the recognised-text switch, combining list, search and sort,
 * tie-breaking within one second, and each list's raw content type.
 */
#include "Store/ActionsTestSupport.h"

#include "SharedValues/Shared.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/NewestHistories.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace ActionsTest;

namespace {

class HistoryListQueriesTest : public ::testing::Test {
protected:
    // A new database for each test instance, since gtest builds a fresh fixture for every test.
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();

    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }

    // Both timestamps default to 100, so only tests that care about order set them.
    void add(const QString& title, const QString& textContent = {}, ContentType type = ContentType::PlainText,
        qint64 createdAt = 100, qint64 copiedAt = 100)
    {
        const History::Draft draft = ActionsTest::datedHistoryDraft(title, textContent, type, createdAt, copiedAt);
        db->write([&](Database& d) { insertDrafts(d, QList<History::Draft>{ draft }); });
    }

    QStringList titles(const Request& request)
    {
        QStringList result;
        for (const History& history : db->read([&](Database& d) { return fetchAll<History>(d, request); })) {
            result.append(history.title);
        }
        return result;
    }

    QStringList search(const QString& text, bool extract)
    {
        // Ordering by title ascending gives expected lists a fixed order, whatever the insert
        // order.
        const Request request = Request(History::table())
                                    .filter(historySearchFilter(text, extract))
                                    .order({ History::TableColumns::title.asc() });
        return titles(request);
    }
};

} // namespace

TEST_F(HistoryListQueriesTest, SearchTermsAllHaveToMatchWithLikeSemantics)
{
    add("red apple");
    add("apple pie");
    add("red car");
    add("price 500");
    add("abc");
    add("Über");
    add("über");
    add("a\tb");

    struct Case {
        const char* text;
        QStringList expected;
    };
    // Blank input matches everything, and terms match in any order and may repeat. ASCII matches
    // ignore case but "ü" finds only "über", % and _ act as LIKE wildcards ("50%" finds "price
    // 500"), and a tab is part of a term.
    const Case cases[] = {
        { "", { "a\tb", "abc", "apple pie", "price 500", "red apple", "red car", "Über", "über" } },
        { "   ", { "a\tb", "abc", "apple pie", "price 500", "red apple", "red car", "Über", "über" } },
        { "red  apple", { "red apple" } },
        { "apple red red", { "red apple" } },
        { "RED", { "red apple", "red car" } },
        { "50%", { "price 500" } },
        { "a_c", { "abc" } },
        { "ü", { "über" } },
        { "a\tb", { "a\tb" } },
        { "'; DROP TABLE histories; --", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(search(c.text, false), c.expected);
    }
    // The quote-laden term matched nothing, and all 8 rows are still there afterwards.
    EXPECT_EQ(search("", false).size(), 8) << "the table is still there";
}

TEST_F(HistoryListQueriesTest, RecognisedTextCountsOnlyWhenExtractionIsOn)
{
    // The search term appears only in this history's recognised text, not in its title.
    add("screenshot", "invoice total");
    add("invoice", "");
    add("other", "");

    EXPECT_EQ(search("total", false), QStringList());
    EXPECT_EQ(search("total", true), QStringList({ "screenshot" }));
    // Each term may match either the title or the recognised text.
    EXPECT_EQ(search("screenshot total", true), QStringList({ "screenshot" })) << "terms may match different columns";
    EXPECT_EQ(search("invoice", true), QStringList({ "invoice", "screenshot" }));

    // The settings key read when historySearchFilter is called without the extract argument; its
    // default is false.
    const SharedKey<bool> key = SharedKey<bool>::settings("extractTextFromImages", false);
    // With the setting off, the default call builds the same SQL as extraction off.
    EXPECT_TRUE(historySearchFilter("total").sql == historySearchFilter("total", false).sql);
    // Once the setting is on, the default call searches recognised text too.
    Shared<bool>(key).set(true);
    EXPECT_EQ(titles(Request(History::table()).filter(historySearchFilter("total"))), QStringList({ "screenshot" }));
}

TEST_F(HistoryListQueriesTest, ListFilterSearchAndOrderCombine)
{
    // Created and copied dates run in opposite orders, so each sort gives a distinct result.
    // Newest copied first: text old 40, rich 30, text new 20, link text 10. Newest created first:
    // link text 40, text new 30, rich 20, text old 10.
    add("text old", {}, ContentType::PlainText, 10, 40);
    add("text new", {}, ContentType::PlainText, 30, 20);
    add("rich", {}, ContentType::RTF, 20, 30);
    add("link text", {}, ContentType::URL, 40, 10);

    EXPECT_EQ(titles(historiesQuery("", HistoryList::All, HistorySortOrder::DateCopied)),
        QStringList({ "text old", "rich", "text new", "link text" }));
    EXPECT_EQ(titles(historiesQuery("", HistoryList::All, HistorySortOrder::DateCreated)),
        QStringList({ "link text", "text new", "rich", "text old" }));
    // "text" also matches "link text", but the plain-text list filter drops it.
    EXPECT_EQ(titles(historiesQuery("text", HistoryList::PlainText, HistorySortOrder::DateCreated)),
        QStringList({ "text new", "text old" }));
    EXPECT_EQ(titles(historiesQuery("", HistoryList::RichText, HistorySortOrder::DateCopied)), QStringList({ "rich" }));
    EXPECT_EQ(
        titles(historiesQuery("text", HistoryList::Link, HistorySortOrder::DateCopied)), QStringList({ "link text" }));
}

// Dates are whole seconds: of two copies made in one second, every newest-first list shows the one recorded last
// on top, with or without a search, in either order.
TEST_F(HistoryListQueriesTest, HistoriesOfOneSecondComeLatestRecordedFirst)
{
    // Two histories share second 200; "invoice newer" is inserted last, so it must come first in
    // every list.
    add("invoice earlier", {}, ContentType::PlainText, 100, 100);
    add("invoice older", {}, ContentType::PlainText, 200, 200);
    add("invoice newer", {}, ContentType::PlainText, 200, 200);
    const QStringList newestFirst{ "invoice newer", "invoice older", "invoice earlier" };
    // The paste list's own fetch, limited to 10 results.
    const auto newest = [&](const QString& search, HistorySortOrder order) {
        QStringList result;
        for (const History& history :
            db->read([&](Database& d) { return fetchNewestHistories(d, search, order, 10); })) {
            result.append(history.title);
        }
        return result;
    };
    for (const HistorySortOrder order : { HistorySortOrder::DateCopied, HistorySortOrder::DateCreated }) {
        SCOPED_TRACE(int(order));
        EXPECT_EQ(titles(historiesQuery("", HistoryList::All, order)), newestFirst);
        EXPECT_EQ(titles(historiesQuery("invoice", HistoryList::PlainText, order)), newestFirst);
        EXPECT_EQ(titles(newestHistoriesRequest(order, 10)), newestFirst) << "the recent histories";
        // With a limit of 1, only the history recorded last within the shared second is kept.
        EXPECT_EQ(titles(newestHistoriesRequest(order, 1)), QStringList{ "invoice newer" });
        EXPECT_EQ(newest("", order), newestFirst) << "the paste list";
        EXPECT_EQ(newest("invoice", order), newestFirst) << "the paste list's search";
        // A two-letter term, also expected to keep the same order.
        EXPECT_EQ(newest("vo", order), newestFirst) << "the paste list's search of a short term";
    }
}

TEST(HistoryListFilter, MapsEachListToItsContentType)
{
    // Each list is paired with the raw contentType value it filters on.
    const std::pair<HistoryList, qint64> cases[] = {
        { HistoryList::PlainText, 1 },
        { HistoryList::RichText, 3 },
        { HistoryList::Link, 2 },
        { HistoryList::File, 5 },
        { HistoryList::Image, 4 },
        { HistoryList::Color, 6 },
        { HistoryList::Data, 0 },
    };
    for (const auto& [list, raw] : cases) {
        const SqlExpression filter = historyListFilter(list);
        // The filter's only bound argument is the raw content type of the list.
        EXPECT_EQ(filter.arguments, QList<SqlValue>({ SqlValue(raw) })) << rawValue(list).toStdString();
    }
    // The All list adds no filter at all.
    EXPECT_TRUE(historyListFilter(HistoryList::All).isEmpty());
}
