// The newest histories followed through the rows writes change: after any mix of copies, pastes, edits, deletes
// and trims, in one write or several, the listing is the one a whole read gives.
#include "Database/RowChangeJournal.h"
#include "Store/ActionsTestSupport.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/NewestHistories.h"
#include "Store/History/NewestHistoriesFeed.h"
#include "TestClock.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>

using namespace ActionsTest;

namespace {

constexpr qint64 limit = 5;
constexpr qsizetype titleLength = 12;

// What a row shows and what places it.
QStringList described(const QList<History>& histories)
{
    QStringList rows;
    for (const History& history : histories) {
        rows.append(QStringLiteral("%1 %2 %3 %4")
                        .arg(history.title, history.copiedAt.toString(Qt::ISODate),
                            history.createdAt.toString(Qt::ISODate), QString::fromUtf8(history.metadata.toJson())));
    }
    return rows;
}

class NewestHistoriesFeedTest : public ::testing::TestWithParam<HistorySortOrder> {
protected:
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();
    TestClock clock;
    QRandomGenerator random{ 20240611 };
    int made = 0;

    void SetUp() override { TestSupport::resetUserFolders(); }

    // A copy of one of a few seconds, so that seconds are shared; every third a text longer than the rows show,
    // every fifth a link longer than that.
    void copy(Database& d)
    {
        const qint64 second = random.bounded(12);
        QString title = QStringLiteral("copy %1").arg(++made);
        if (made % 5 == 0) {
            title = QStringLiteral("https://example.com/") + QString(40, u'l') + QString::number(made);
        } else if (made % 3 == 0) {
            title += QString(30, u'x');
        }
        const History::Draft draft
            = datedHistoryDraft(title, QStringLiteral("text"), ContentType::PlainText, random.bounded(12), second);
        insertDrafts(d, QList<History::Draft>{ draft });
    }

    // The row of a random history; none when there is none.
    std::optional<qint64> anyRow(Database& d)
    {
        const QList<qint64> rows
            = d.fetchAll<qint64>({ QStringLiteral("SELECT rowid FROM histories ORDER BY rowid"), {} },
                [](const Row& row) { return row.int64(0); });
        return rows.isEmpty() ? std::nullopt : std::optional(rows.at(random.bounded(int(rows.size()))));
    }

    // One change as the program makes them.
    void change(Database& d)
    {
        // Slightly more copies than histories going, so that the histories grow past the listing's limit.
        const int kind = random.bounded(8);
        const std::optional<qint64> row = anyRow(d);
        if (kind <= 2 || kind == 7 || !row) {
            copy(d);
        } else if (kind == 3) { // pasted again: copied now, after the other copies of that second
            clock.set(random.bounded(14));
            const QList<History> pasted = fetchAll<History>(
                d, Request(History::table()).filter(SqlExpression{ QStringLiteral("rowid = ?"), { SqlValue(*row) } }));
            setCopiedAtToNow(d, pasted);
        } else if (kind == 4) { // a link preview or recognised text arrived
            d.execute(QStringLiteral("UPDATE histories SET metadata = ? WHERE rowid = ?"),
                { SqlValue(QStringLiteral("{\"title\":\"page %1\"}").arg(made)), SqlValue(*row) });
        } else if (kind == 5) { // deleted
            d.execute(QStringLiteral("DELETE FROM histories WHERE rowid = ?"), { SqlValue(*row) });
        } else { // trimmed: the oldest go
            deleteHistories(d, fetchAll<History>(d, History::leastRecentlyCopied(QUuid(), 2)));
        }
    }

    QStringList wholeRead(HistorySortOrder order)
    {
        return described(
            db->read([&](Database& d) { return fetchNewestHistories(d, QString(), order, limit, titleLength); }));
    }
};

} // namespace

TEST_P(NewestHistoriesFeedTest, AfterEveryWriteTheListingIsTheOneAWholeReadGives)
{
    const HistorySortOrder order = GetParam();
    NewestHistoriesFeed feed(*db, order, limit, titleLength);
    EXPECT_TRUE(described(db->read([&](Database& d) { return feed.read(d).histories; })).isEmpty());
    for (int step = 0; step < 400; ++step) {
        // Mostly one change a write, as copies come; now and then several in one.
        const int changes = step % 7 == 0 ? 1 + random.bounded(4) : 1;
        db->write([&](Database& d) {
            for (int i = 0; i < changes; ++i) {
                change(d);
            }
        });
        const QStringList followed = described(db->read([&](Database& d) { return feed.read(d).histories; }));
        ASSERT_EQ(followed, wholeRead(order)) << "step " << step;
    }
}

TEST_P(NewestHistoriesFeedTest, MoreChangesThanTheJournalNamesAreReadWhole)
{
    const HistorySortOrder order = GetParam();
    NewestHistoriesFeed feed(*db, order, limit, titleLength);
    db->write([&](Database& d) { copy(d); });
    db->read([&](Database& d) { return feed.read(d); });
    db->write([&](Database& d) {
        for (qsizetype i = 0; i <= RowChangeJournal::capacity; ++i) {
            copy(d);
        }
    });
    EXPECT_EQ(described(db->read([&](Database& d) { return feed.read(d).histories; })), wholeRead(order));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, NewestHistoriesFeedTest,
    ::testing::Values(HistorySortOrder::DateCopied, HistorySortOrder::DateCreated));

TEST(NewestHistoriesFeed, ACommitIsUnreadUntilAReadTakesIt)
{
    TestSupport::resetUserFolders();
    const std::shared_ptr<DatabaseQueue> db = makeTestDatabase();
    NewestHistoriesFeed feed(*db, HistorySortOrder::DateCopied, limit, titleLength);
    const auto read = [&] { return db->read([&](Database& d) { return feed.read(d); }); };
    const NewestHistoriesFeed::Listing first = read();
    EXPECT_FALSE(feed.hasUnreadChanges(first.commitsRead));

    const History::Draft copied = datedHistoryDraft(QStringLiteral("copied"), {}, ContentType::PlainText, 1, 1);
    db->write([&](Database& d) { insertDrafts(d, QList<History::Draft>{ copied }); });
    EXPECT_TRUE(feed.hasUnreadChanges(first.commitsRead)) << "the copy's read is still to come";
    const NewestHistoriesFeed::Listing second = read();
    EXPECT_FALSE(feed.hasUnreadChanges(second.commitsRead));
    ASSERT_EQ(second.histories.size(), 1);
    EXPECT_EQ(second.histories.first().id, *copied.id);

    // Writes to other tables are nothing the listing waits for.
    db->write([&](Database& d) { d.execute(QStringLiteral("DELETE FROM snippets")); });
    EXPECT_FALSE(feed.hasUnreadChanges(second.commitsRead));
}
