#include "Store/ActionsTestSupport.h"

#include "SharedValues/Shared.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/HistorySearchIndex.h"
#include "Store/History/NewestHistories.h"
#include "Store/RowCoding.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace ActionsTest;

// The search index only narrows a search: with it, a search finds exactly the rows its LIKE conditions
// find without it, whatever the text and the terms.

namespace {

class HistorySearchIndexTest : public ::testing::Test {
protected:
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();
    qint64 m_nextDate = 1000;

    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }

    History::Draft draft(const QString& title, const QString& textContent = {})
    {
        History::Draft history;
        history.id = QUuid::createUuid();
        history.title = title;
        history.textContent = textContent;
        history.createdAt = QDateTime::fromSecsSinceEpoch(m_nextDate, Qt::UTC);
        history.copiedAt = QDateTime::fromSecsSinceEpoch(m_nextDate, Qt::UTC);
        ++m_nextDate;
        return history;
    }

    void add(const QList<History::Draft>& histories)
    {
        db->write([&](Database& d) { insertDrafts(d, histories); });
    }

    QStringList titles(const Request& request)
    {
        QStringList result;
        for (const History& history : db->read([&](Database& d) { return fetchAll<History>(d, request); })) {
            result.append(history.title);
        }
        return result;
    }

    QStringList matching(const SqlExpression& condition)
    {
        return titles(Request(History::table()).filter(condition).order({ History::TableColumns::title.asc() }));
    }
};

} // namespace

TEST_F(HistorySearchIndexTest, FindsExactlyWhatLikeFinds)
{
    const QString longTail = QString(HistorySearchIndex::indexedCharacters + 100, u'x') + QStringLiteral(" needle");
    add({
        draft("Über"),
        draft("über alles"),
        draft("ÜBER"),
        draft("straße"),
        draft("STRASSE"),
        draft("İstanbul"),
        draft("istanbul"),
        draft("ǅemal"),
        draft("Ω omega"),
        draft("ω"),
        draft("😀 smile 😀x"),
        draft("50% off"),
        draft("5_0"),
        draft("a_b_c"),
        draft("abc"),
        draft("line\nbreak"),
        draft("quote \"inner\" end"),
        draft("tab\tsep"),
        draft("x"),
        draft("ab"),
        draft("e\u0301te\u0301"),
        draft("été"),
        draft(longTail),
        draft(QStringLiteral("NEEDLE first ") + QString(HistorySearchIndex::indexedCharacters, u'y')),
        draft("screenshot", "invoice total"),
        draft("Invoice", "scanned ÜBER"),
    });

    const char* const terms[] = { "üb", "ÜB", "über", "ÜBER", "ber", "BER", "straße", "STRASSE", "ss", "İst", "ist",
        "IST", "ǅem", "ǆem", "ω", "Ω", "😀", "😀 smile", "smile 😀x", "50%", "%", "_", "0%", "a_b", "a_c", "b_c", "5_0",
        "a%c", "%%", "__", "_b_", "x", "ab", "a", "needle", "NEEDLE", "xxx needle", "yyy", "quote", "\"inner\"", "\"",
        "ote \"in", "line\nbreak", "e\tb", "tab\tsep", "e\u0301te", "été", "ÉTÉ", "invoice total", "total screenshot",
        "INVOICE", "scanned über", "nothing here", "" };
    for (const bool extract : { false, true }) {
        for (const char* term : terms) {
            const QString text = QString::fromUtf8(term);
            SCOPED_TRACE(text.toStdString() + (extract ? " (with recognised text)" : ""));
            const QStringList expected = matching(historyTextMatch(text, extract));
            EXPECT_EQ(matching(historySearchFilter(text, extract)), expected);
        }
    }
}

TEST_F(HistorySearchIndexTest, FollowsInsertsChangesAndDeletes)
{
    History::Draft history = draft("first words");
    add({ history });
    const auto found = [&](const QString& text) { return matching(historySearchFilter(text, true)); };
    ASSERT_EQ(found("words"), QStringList{ "first words" });

    db->write([&](Database& d) {
        d.execute(QStringLiteral(R"(UPDATE histories SET title = 'second', textContent = 'recognised' WHERE id = ?)"),
            { RowEncoding::uuid(*history.id) });
    });
    EXPECT_EQ(found("words"), QStringList());
    EXPECT_EQ(found("second"), QStringList{ "second" });
    EXPECT_EQ(found("recognised"), QStringList{ "second" });

    db->write([&](Database& d) { d.execute(QStringLiteral("DELETE FROM histories")); });
    EXPECT_EQ(found("second"), QStringList());
    add({ draft("second coming") });
    EXPECT_EQ(found("second"), QStringList{ "second coming" });
    db->write([](Database& d) {
        d.execute(
            QStringLiteral(R"(INSERT INTO "historySearch"("historySearch", rank) VALUES ('integrity-check', 0))"));
    });
}

// The paste list's first page equals the first rows of the search over every history, whether the latest
// rows fill the page or the search has to go further back.
TEST_F(HistorySearchIndexTest, NewestHistoriesAreTheFirstRowsOfTheWholeSearch)
{
    QList<History::Draft> histories;
    const qint64 total = newestHistoriesSearchedFirst + 100;
    for (qint64 i = 0; i < total; ++i) {
        // "old" rows only before the latest ones; "often" everywhere; "rare" a few times at either end.
        QString title = QStringLiteral("row %1").arg(i);
        if (i < 100) {
            title += QStringLiteral(" old");
        }
        if (i % 7 == 0) {
            title += QStringLiteral(" often");
        }
        if (i == 3 || i == 50 || i == total - 2) {
            title += QStringLiteral(" rare");
        }
        histories.append(draft(title));
    }
    add(histories);

    for (const char* text : { "often", "old", "rare", "row", "OFTEN ro", "missing", "" }) {
        for (const HistorySortOrder order : { HistorySortOrder::DateCopied, HistorySortOrder::DateCreated }) {
            SCOPED_TRACE(text);
            const QStringList expected
                = titles(historiesQuery(QString::fromUtf8(text), HistoryList::All, order).limit(5));
            QStringList newest;
            for (const History& history :
                db->read([&](Database& d) { return fetchNewestHistories(d, QString::fromUtf8(text), order, 5); })) {
                newest.append(history.title);
            }
            EXPECT_EQ(newest, expected);
        }
    }
}
