/*
 * Checks that the kept total and per-kind history counts match a direct COUNT(*) and a GROUP BY
 * over histories after each kind of change. Each case starts from a fresh database seeded with one
 * app and two histories, of kinds 0 and 1. It applies its change in one write, then runs a second
 * write that inserts, deletes and updates before throwing. That rolled-back write must leave the
 * counts as they were. HistoryCount::fetch and fetchByKind are then compared with plain SQL over
 * the same rows.
 */
#include "Database/DatabaseError.h"
#include "Database/Row.h"
#include "Store/History/HistoryCount.h"
#include "Store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A named change applied inside a single write; the name is streamed into failure messages so a
// mismatch shows which case broke.
struct CountCase {
    const char* name;
    std::function<void(Database&)> change;
};

// Title and hash are fixed, and an empty appID is bound as SQL NULL rather than as an empty
// string; contentType defaults to kind 0.
void insert(Database& d, const QString& id, const QString& appID = {}, qint64 contentType = 0)
{
    d.execute(QStringLiteral("INSERT INTO histories (id, title, hash, appID, contentType) VALUES (?, 't', 'h', ?, ?)"),
        { id, appID.isEmpty() ? SqlValue() : SqlValue(appID), contentType });
}

// Reference per-kind counts as (contentType, count) pairs, in the order this query yields them;
// fetchByKind must return the same pairs in the same order for EXPECT_EQ to pass.
QList<std::pair<qint64, qint64>> countedByGrouping(Database& d)
{
    QList<std::pair<qint64, qint64>> counts;
    d.forEachRow(
        QStringLiteral("SELECT contentType, COUNT(*) FROM histories GROUP BY contentType"), {}, [&](const Row& row) {
            counts.append({ row.int64(0), row.int64(1) });
        });
    return counts;
}

} // namespace

// The kept counts, in all and by kind, equal the rows after every kind of change, a rolled-back one included.
TEST(HistoryCount, FollowsEveryWayRowsComeAndGo)
{
    const QList<CountCase> cases{
        { "inserts",
            [](Database& d) {
                // Two more kind-0 rows: the total goes from 2 to 4 and kind 0 from 1 to 3.
                insert(d, QStringLiteral("c"));
                insert(d, QStringLiteral("d"));
            } },
        { "deletes by id", [](Database& d) { d.execute(QStringLiteral("DELETE FROM histories WHERE id = 'a'")); } },
        { "deletes every row", [](Database& d) { d.execute(QStringLiteral("DELETE FROM histories")); } },
        { "inserts of other kinds",
            [](Database& d) {
                // Kinds 3 and 4 appear for the first time, with kind 3 getting two rows, so new
                // groups must be created.
                insert(d, QStringLiteral("c"), {}, 3);
                insert(d, QStringLiteral("d"), {}, 3);
                insert(d, QStringLiteral("e"), {}, 4);
            } },
        { "a kind changed in place",
            [](Database& d) { d.execute(QStringLiteral("UPDATE histories SET contentType = 2 WHERE id = 'a'")); } },
        { "every kind changed, to a kind no other row has",
            [](Database& d) { d.execute(QStringLiteral("UPDATE histories SET contentType = 6")); } },
        { "an update that keeps the kind",
            [](Database& d) { d.execute(QStringLiteral("UPDATE histories SET contentType = 1, title = 'u'")); } },
        { "an insert and a delete in one transaction",
            [](Database& d) {
                // 'c' is inserted and deleted in the same transaction, so only the net change
                // counts: 'a' goes too, leaving just 'b' of kind 1.
                insert(d, QStringLiteral("c"));
                d.execute(QStringLiteral("DELETE FROM histories WHERE id IN ('a', 'c')"));
            } },
    };
    for (const CountCase& each : cases) {
        // A fresh database per case keeps one case's change from affecting the next.
        auto db = makeTestDatabase();
        db->write([](Database& d) {
            // Both seeded histories refer to this app row.
            d.execute(QStringLiteral("INSERT INTO apps (id, bundleIdentifier) VALUES ('app', 'org.example.Editor')"));
            insert(d, QStringLiteral("a"), QStringLiteral("app"));
            insert(d, QStringLiteral("b"), QStringLiteral("app"), 1);
        });
        // The case's change runs in a write of its own, which commits.
        db->write([&](Database& d) { each.change(d); });
        // A change undone leaves the count as it was.
        EXPECT_THROW(db->write([](Database& d) {
            insert(d, QStringLiteral("undone"), {}, 5);
            d.execute(QStringLiteral("DELETE FROM histories WHERE id = 'b'"));
            d.execute(QStringLiteral("UPDATE histories SET contentType = 4"));
            // Throwing makes the write roll back its insert, delete and update; the error is
            // expected to propagate out of write to EXPECT_THROW.
            throw DatabaseError(0, QStringLiteral("undo"));
        }),
            DatabaseError);
        db->read([&](Database& d) {
            // The kept total must equal a live COUNT(*) over the rows left.
            EXPECT_EQ(HistoryCount::fetch(d), d.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM histories"), {} }))
                << each.name;
            EXPECT_EQ(HistoryCount::fetchByKind(d), countedByGrouping(d)) << each.name;
        });
    }
}
