/*
 * Checks the search index on history rows against the LIKE conditions it stands in for, using a
 * fresh test database per test. The fixture gives each draft its own second of creation and copy
 * time, and sorts results by title so that two filters can be compared as lists. One test compares
 * the indexed filter with historyTextMatch over a wide range of texts and terms, and another
 * follows raw SQL updates, deletes and inserts. A third checks that fetchNewestHistories returns
 * the first rows of historiesQuery, whether it reads candidates or walks the date index.
 */
#include "Store/ActionsTestSupport.h"

#include "Settings/SettingsKeys.h"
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
    // Each test gets its own database, so rows from one test never reach another.
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();
    // Seconds since the epoch. Each draft takes the next value, so created and copied dates differ
    // from draft to draft.
    qint64 m_nextDate = 1000;

    void SetUp() override
    {
        // Both folders and shared settings are reset, so a value such as the recognised-text
        // setting written by one test does not carry into the next.
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }

    // Each draft gets a fresh UUID. textContent, the recognised text, stays empty unless given.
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
        // All drafts go in within one write.
        db->write([&](Database& d) { insertDrafts(d, histories); });
    }

    QStringList titles(const Request& request)
    {
        QStringList result;
        // Titles come back in the request's own order. Callers that need a fixed order must set
        // one in the request.
        for (const History& history : db->read([&](Database& d) { return fetchAll<History>(d, request); })) {
            result.append(history.title);
        }
        return result;
    }

    QStringList matching(const SqlExpression& condition)
    {
        // Titles in this test are distinct, so sorting by title makes equal row sets give equal
        // lists.
        return titles(Request(History::table()).filter(condition).order({ History::TableColumns::title.asc() }));
    }
};

} // namespace

TEST_F(HistorySearchIndexTest, FindsExactlyWhatLikeFinds)
{
    // The needle starts 100 characters past indexedCharacters, where the index alone cannot see
    // it. LIKE still finds it, so the filter must return it too.
    const QString longTail = QString(HistorySearchIndex::indexedCharacters + 100, u'x') + QStringLiteral(" needle");
    // The titles cover case folding (Ü, ß against SS, dotted İ, the titlecase ǅ, Greek omega),
    // emoji, LIKE's % and _, control characters, one- and two-character titles, and decomposed
    // against precomposed é. The last two drafts put words in textContent.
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

    // The terms include wildcard characters, terms shorter than most words, and terms that only
    // match textContent ("invoice total"). "total screenshot" runs across title and textContent,
    // and the empty term is included too.
    const char* const terms[] = { "üb", "ÜB", "über", "ÜBER", "ber", "BER", "straße", "STRASSE", "ss", "İst", "ist",
        "IST", "ǅem", "ǆem", "ω", "Ω", "😀", "😀 smile", "smile 😀x", "50%", "%", "_", "0%", "a_b", "a_c", "b_c", "5_0",
        "a%c", "%%", "__", "_b_", "x", "ab", "a", "needle", "NEEDLE", "xxx needle", "yyy", "quote", "\"inner\"", "\"",
        "ote \"in", "line\nbreak", "e\tb", "tab\tsep", "e\u0301te", "été", "ÉTÉ", "invoice total", "total screenshot",
        "INVOICE", "scanned über", "nothing here", "" };
    // The extract flag decides whether recognised text is searched, and it goes to both conditions
    // alike.
    for (const bool extract : { false, true }) {
        for (const char* term : terms) {
            const QString searchedText = QString::fromUtf8(term);
            SCOPED_TRACE(searchedText.toStdString() + (extract ? " (with recognised text)" : ""));
            // historyTextMatch is the reference result, and historySearchFilter must return
            // exactly the same titles.
            const QStringList expected = matching(historyTextMatch(searchedText, extract));
            EXPECT_EQ(matching(historySearchFilter(searchedText, extract)), expected);
        }
    }
}

TEST_F(HistorySearchIndexTest, FollowsInsertsChangesAndDeletes)
{
    History::Draft history = draft("first words");
    add({ history });
    // The flag is true here, so textContent is searched as well.
    const auto found = [&](const QString& term) { return matching(historySearchFilter(term, true)); };
    ASSERT_EQ(found("words"), QStringList{ "first words" });

    db->write([&](Database& d) {
        // The change is made in plain SQL, so the index must follow statements that go straight to
        // the table.
        d.execute(QStringLiteral(R"(UPDATE histories SET title = 'second', textContent = 'recognised' WHERE id = ?)"),
            { RowEncoding::uuid(*history.id) });
    });
    EXPECT_EQ(found("words"), QStringList());
    EXPECT_EQ(found("second"), QStringList{ "second" });
    EXPECT_EQ(found("recognised"), QStringList{ "second" });

    // Deleting every row must leave no stale match, or the later search for "second" would find
    // two rows.
    db->write([&](Database& d) { d.execute(QStringLiteral("DELETE FROM histories")); });
    EXPECT_EQ(found("second"), QStringList());
    add({ draft("second coming") });
    EXPECT_EQ(found("second"), QStringList{ "second coming" });
    db->write([](Database& d) {
        // This is SQLite FTS5's integrity-check command on the historySearch table. It makes
        // SQLite compare the index with its content after all the changes above.
        d.execute(
            QStringLiteral(R"(INSERT INTO "historySearch"("historySearch", rank) VALUES ('integrity-check', 0))"));
    });
}

// The paste list's first page equals the first rows of the search over every history, whichever way it is
// found: looking the candidates up, or walking the date's index until the page is full. The words sit so
// that the candidate count falls on either side of where the walk starts, the matches fill the page
// exactly, lie only among the oldest rows, or are candidates that never match.
TEST_F(HistorySearchIndexTest, NewestHistoriesAreTheFirstRowsOfTheWholeSearch)
{
    // The candidate count at which fetchNewestHistories switches to walking the date index, as the
    // check on walks below shows.
    const qint64 walkFrom = newestHistoriesWalkedFrom;
    // With this total there are walkFrom + 300 odd rows and walkFrom + 300 even rows, so either
    // half alone reaches the walk.
    const qint64 total = 2 * walkFrom + 600;
    const qint64 page = 500;
    QList<History::Draft> histories;
    for (qint64 i = 0; i < total; ++i) {
        const bool even = i % 2 == 0;
        QStringList words{ QStringLiteral("row %1").arg(i) };
        const auto addIf = [&](bool condition, const char* word) {
            if (condition) {
                words.append(QString::fromUtf8(word));
            }
        };
        // Every even row matches, which gives walkFrom + 300 candidates.
        addIf(even, "often");
        addIf(i < walkFrom + 100, "aged"); // only the oldest rows
        // Odd i below 2 × (walkFrom − 1) gives odd rows 1, 3, …, 2 × walkFrom − 3.
        addIf(!even && i < 2 * (walkFrom - 1), "below"); // one candidate short of the walk
        // total − 2 × walkFrom is 600, so the odd rows from 601 to total − 1 are counted.
        addIf(!even && i >= total - 2 * walkFrom, "brink"); // exactly as many candidates as start the walk
        // A page of matches among the oldest, and candidates holding the pieces of the term apart.
        addIf(!even && i < 2 * page, "xyzzy");
        // Odd rows below 1000 hold "xyzzy", which is exactly 500 matches, one page. The odd rows
        // from 1000 on hold only the two pieces.
        addIf(!even && i >= 2 * page, "xyz zzy");
        // Only three rows match: the first, the middle and the last.
        addIf(i == 0 || i == total / 2 || i == total - 1, "few");
        // Only odd rows carry recognised text, so "scanned" matches only when recognised text is
        // searched.
        History::Draft history = draft(words.join(u' '), even ? QString() : QStringLiteral("scanned"));
        // Copies two to a second, so the orders meet ties; the creation dates a shuffle, so the orders differ.
        history.copiedAt = QDateTime::fromSecsSinceEpoch(1000 + i / 2, Qt::UTC);
        // The creation seconds stay within [1000, 1000 + total).
        history.createdAt = QDateTime::fromSecsSinceEpoch(1000 + (i * 7919) % total, Qt::UTC);
        histories.append(history);
    }
    add(histories);

    struct Case {
        const char* text;
        // Whether the case's candidate count should reach walkFrom, which sets which path the
        // fetch takes.
        bool walks;
    };
    const Case cases[] = {
        { "few", false },
        { "often", true },
        { "aged", true },
        { "below", false },
        { "brink", true },
        { "xyzzy", true },
        { "scanned", true },
        { "row often", true },
        { "AGED OFTEN", false },
        { "oft%n", true },
        { "missing", false },
        { "of", false },
        { "", false },
    };
    for (const Case& searched : cases) {
        const QString searchedText = QString::fromUtf8(searched.text);
        // An empty statement means no candidate query is made, which is counted as 0 candidates.
        const SqlStatement count
            = newestHistoriesStatements(searchedText, HistorySortOrder::DateCopied, page, false).candidateCount;
        const qint64 candidates = count.sql.isEmpty() ? 0 : *db->read([&](Database& d) {
            return d.fetchOne<qint64>(count, [](const Row& row) { return row.int64(0); });
        });
        // This makes sure each case really lands on the side of the walk it was written for.
        EXPECT_EQ(candidates >= walkFrom, searched.walks) << searched.text << ": " << candidates << " candidates";
        for (const bool extract : { false, true }) {
            // Neither query takes the flag, so the shared setting carries it to both.
            Shared<bool>(extractTextFromImagesKey).set(extract);
            for (const HistorySortOrder order : { HistorySortOrder::DateCopied, HistorySortOrder::DateCreated }) {
                // The limits sit around the page size. For "xyzzy", where exactly a page of
                // matches lies among the oldest rows, page + 1 must still return just those 500.
                for (const qint64 limit : { qint64(1), page - 1, page, page + 1 }) {
                    SCOPED_TRACE(testing::Message() << searched.text << (extract ? " with recognised text" : "")
                                                    << " by " << int(order) << ", " << limit << " rows");
                    // The reference is the unrestricted list query over every history, cut to the
                    // same limit.
                    const QStringList expected
                        = titles(historiesQuery(searchedText, HistoryList::All, order).limit(limit));
                    QStringList newest;
                    for (const History& history :
                        db->read([&](Database& d) { return fetchNewestHistories(d, searchedText, order, limit); })) {
                        newest.append(history.title);
                    }
                    // The order must match as well as the rows, including rows whose copy or
                    // creation seconds tie.
                    EXPECT_EQ(newest, expected);
                }
            }
        }
    }
}
