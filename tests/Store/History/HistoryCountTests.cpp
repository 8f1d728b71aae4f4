#include "Database/DatabaseError.h"
#include "Store/History/HistoryCount.h"
#include "Store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct CountCase {
    const char* name;
    std::function<void(Database&)> change;
};

void insert(Database& d, const QString& id, const QString& appID = {})
{
    d.execute(QStringLiteral("INSERT INTO histories (id, title, hash, appID) VALUES (?, 't', 'h', ?)"),
        { id, appID.isEmpty() ? SqlValue() : SqlValue(appID) });
}

} // namespace

// The kept count equals the rows after every kind of change, a rolled-back one included.
TEST(HistoryCount, FollowsEveryWayRowsComeAndGo)
{
    const QList<CountCase> cases{
        { "inserts",
            [](Database& d) {
                insert(d, QStringLiteral("c"));
                insert(d, QStringLiteral("d"));
            } },
        { "deletes by id", [](Database& d) { d.execute(QStringLiteral("DELETE FROM histories WHERE id = 'a'")); } },
        { "deletes every row", [](Database& d) { d.execute(QStringLiteral("DELETE FROM histories")); } },
        { "an insert and a delete in one transaction",
            [](Database& d) {
                insert(d, QStringLiteral("c"));
                d.execute(QStringLiteral("DELETE FROM histories WHERE id IN ('a', 'c')"));
            } },
    };
    for (const CountCase& each : cases) {
        auto db = makeTestDatabase();
        db->write([](Database& d) {
            d.execute(QStringLiteral("INSERT INTO apps (id, bundleIdentifier) VALUES ('app', 'org.example.Editor')"));
            insert(d, QStringLiteral("a"), QStringLiteral("app"));
            insert(d, QStringLiteral("b"), QStringLiteral("app"));
        });
        db->write([&](Database& d) { each.change(d); });
        // A change undone leaves the count as it was.
        EXPECT_THROW(db->write([](Database& d) {
            insert(d, QStringLiteral("undone"));
            d.execute(QStringLiteral("DELETE FROM histories WHERE id = 'b'"));
            throw DatabaseError(0, QStringLiteral("undo"));
        }),
            DatabaseError);
        db->read([&](Database& d) {
            EXPECT_EQ(HistoryCount::fetch(d), d.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM histories"), {} }))
                << each.name;
        });
    }
}
