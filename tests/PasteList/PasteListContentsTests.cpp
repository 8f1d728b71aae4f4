// Fetching the paste list's records and merging them into numbered rows.
#include "PasteListTestSupport.h"

#include "PasteList/PasteListContents.h"

#include <gtest/gtest.h>

using namespace PasteListTest;

namespace {

class PasteListContentsTest : public PasteListFixture {
protected:
    PasteListContents fetch(const QString& query, PasteListFilterType filter = PasteListFilterType::All,
        HistorySortOrder order = HistorySortOrder::DateCopied)
    {
        return fetchPasteListContents(*db, query, filter, order);
    }

    static QStringList titles(const PasteListContents& contents)
    {
        QStringList titles;
        for (const History& history : contents.histories) {
            titles.append(history.title);
        }
        for (const Snippet& snippet : contents.snippets) {
            titles.append(snippet.title);
        }
        return titles;
    }

    static QStringList describe(const QList<PasteListItem>& items)
    {
        QStringList rows;
        for (const PasteListItem& item : items) {
            const QString name = item.history ? item.history->title : item.snippet->title;
            rows.append(item.order ? QStringLiteral("%1 %2").arg(*item.order).arg(name) : name);
        }
        return rows;
    }
};

} // namespace

TEST_F(PasteListContentsTest, TheFilterLeavesOutOneOfTheTwoReads)
{
    addHistory(QStringLiteral("copied text"), 10);
    addSnippet(QStringLiteral("signature"), QStringLiteral("Best regards"), 5);
    EXPECT_EQ(titles(fetch({})), QStringList({ "copied text", "signature" }));
    EXPECT_EQ(titles(fetch({}, PasteListFilterType::History)), QStringList({ "copied text" }));
    EXPECT_EQ(titles(fetch({}, PasteListFilterType::Snippets)), QStringList({ "signature" }));
}

TEST_F(PasteListContentsTest, EveryTermMustMatchAndTheQueryIsTrimmedOfSpacesAndTabs)
{
    addHistory(QStringLiteral("alpha beta"), 3);
    addHistory(QStringLiteral("beta only"), 2);
    addHistory(QStringLiteral("ALPHA and BETA"), 1);
    addSnippet(QStringLiteral("greeting"), QStringLiteral("alpha beta gamma"), 4);
    addSnippet(QStringLiteral("alpha title"), QStringLiteral("no second term"), 5);

    EXPECT_EQ(
        titles(fetch(QStringLiteral("  beta alpha\t"))), QStringList({ "alpha beta", "ALPHA and BETA", "greeting" }));
    EXPECT_EQ(trimmedPasteListQuery(QStringLiteral(" \t a b \t")), QStringLiteral("a b"));
    EXPECT_EQ(trimmedPasteListQuery(QStringLiteral("\na ")), QStringLiteral("\na"));
    // Only spaces: the whole list, as with no query.
    EXPECT_EQ(fetch(QStringLiteral("   ")).histories.size(), 3);
    EXPECT_EQ(fetch(QStringLiteral("   ")).snippets.size(), 2);
}

TEST_F(PasteListContentsTest, AtMost500HistoriesAnd100SnippetsTheNewestFirst)
{
    db->write([](Database& d) {
        QList<History::Draft> histories;
        for (int i = 0; i < 510; ++i) {
            History::Draft draft;
            draft.id = QUuid::createUuid();
            draft.title = QStringLiteral("h%1").arg(i);
            draft.copiedAt = at(i);
            draft.createdAt = at(1000 - i);
            histories.append(draft);
        }
        insertDrafts(d, histories);
        QList<Snippet::Draft> snippets;
        for (int i = 0; i < 105; ++i) {
            Snippet::Draft draft;
            draft.id = QUuid::createUuid();
            draft.title = QStringLiteral("s%1").arg(i);
            draft.lastUsedAt = at(i);
            snippets.append(draft);
        }
        insertDrafts(d, snippets);
    });
    const PasteListContents byCopy = fetch({});
    ASSERT_EQ(byCopy.histories.size(), pasteListHistoryLimit);
    ASSERT_EQ(byCopy.snippets.size(), pasteListSnippetLimit);
    EXPECT_EQ(byCopy.histories.first().title, "h509");
    EXPECT_EQ(byCopy.histories.last().title, "h10");
    EXPECT_EQ(byCopy.snippets.first().title, "s104");

    const PasteListContents byCreation = fetch({}, PasteListFilterType::History, HistorySortOrder::DateCreated);
    EXPECT_EQ(byCreation.histories.first().title, "h0");
}

TEST_F(PasteListContentsTest, AReadThatFailsGivesAnEmptyListForItsKindOnly)
{
    addHistory(QStringLiteral("still listed"), 1);
    addSnippet(QStringLiteral("lost"), QStringLiteral("text"), 1);
    // A row that does not decode fails the whole read of its kind.
    db->write([](Database& d) { d.execute(QStringLiteral("UPDATE snippets SET contentType = 9")); });
    const PasteListContents contents = fetch({});
    EXPECT_EQ(titles(contents), QStringList({ "still listed" }));
}

TEST_F(PasteListContentsTest, RowsMergeByTheSortOrdersDateAndTheFirstTenAreNumbered)
{
    PasteListContents contents;
    const auto history = [](const QString& title, qint64 copied, qint64 created) {
        History made;
        made.id = QUuid::createUuid();
        made.title = title;
        made.copiedAt = at(copied);
        made.createdAt = at(created);
        return made;
    };
    const auto snippet = [](const QString& title, qint64 used, qint64 created) {
        Snippet made;
        made.id = QUuid::createUuid();
        made.title = title;
        made.lastUsedAt = at(used);
        made.createdAt = at(created);
        return made;
    };
    contents.histories = { history("newest copy", 100, 1), history("old copy", 10, 50) };
    contents.snippets = { snippet("used last", 200, 5), snippet("same date", 10, 0) };

    EXPECT_EQ(describe(makePasteListItems(contents, HistorySortOrder::DateCopied)),
        QStringList({ "1 used last", "2 newest copy", "3 old copy", "4 same date" }));
    EXPECT_EQ(describe(makePasteListItems(contents, HistorySortOrder::DateCreated)),
        QStringList({ "1 old copy", "2 used last", "3 newest copy", "4 same date" }));

    contents.snippets.clear();
    contents.histories.clear();
    for (int i = 0; i < 15; ++i) {
        contents.histories.append(history(QStringLiteral("h%1").arg(i), 100 - i, 0));
    }
    const QStringList numbered = describe(makePasteListItems(contents, HistorySortOrder::DateCopied));
    EXPECT_EQ(numbered.mid(0, 10),
        QStringList({ "1 h0", "2 h1", "3 h2", "4 h3", "5 h4", "6 h5", "7 h6", "8 h7", "9 h8", "0 h9" }));
    EXPECT_EQ(numbered.mid(10), QStringList({ "h10", "h11", "h12", "h13", "h14" }));
    EXPECT_EQ(pasteListOrder(-1), std::nullopt);
    EXPECT_EQ(pasteListOrder(10), std::nullopt);
}
