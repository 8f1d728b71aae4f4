// Creating and renaming folders.
#include "Store/StoreTestSupport.h"

#include "Database/Database.h"
#include "Store/Folder/Folder.h"
#include "Store/Folder/FolderActions.h"
#include "TestClock.h"

#include <gtest/gtest.h>

namespace {

class FolderActions : public ::testing::Test {
protected:
    TestClock clock;
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();

    Folder fetch(const QUuid& id)
    {
        return *db->read([&](Database& d) { return fetchFolder(d, id); });
    }
};

TEST_F(FolderActions, NewFoldersGoAfterTheLastAndKeepTheirTitleAsTyped)
{
    const QUuid first = db->write([](Database& d) { return createFolder(d, QStringLiteral("  Spaced  ")); });
    const QUuid second = db->write([](Database& d) { return createFolder(d, QStringLiteral("  Spaced  ")); });
    EXPECT_EQ(fetch(first).index, 0);
    EXPECT_EQ(fetch(first).title, QStringLiteral("  Spaced  "));
    EXPECT_EQ(fetch(first).parentID, std::nullopt);
    EXPECT_EQ(fetch(first).createdAt, clock.currentTime());
    EXPECT_EQ(fetch(second).index, 1); // the same title twice is allowed
}

TEST_F(FolderActions, RenameChangesOnlyTheTitleAndUpdatedAt)
{
    const QUuid id = db->write([](Database& d) { return createFolder(d, QStringLiteral("Old")); });
    const Folder before = fetch(id);
    // Another writer moves the folder meanwhile; a rename must not put its old index back.
    db->write([&](Database& d) { d.execute(QStringLiteral(R"(UPDATE folders SET "index" = 9)")); });
    clock.advance(std::chrono::seconds(60));

    EXPECT_TRUE(db->write([&](Database& d) { return renameFolder(d, id, QStringLiteral("New")); }));
    const Folder after = fetch(id);
    EXPECT_EQ(after.title, QStringLiteral("New"));
    EXPECT_EQ(after.index, 9);
    EXPECT_EQ(after.createdAt, before.createdAt);
    EXPECT_EQ(after.updatedAt, clock.currentTime());
    EXPECT_FALSE(db->write([&](Database& d) { return renameFolder(d, QUuid::createUuid(), QStringLiteral("X")); }));
}

} // namespace
