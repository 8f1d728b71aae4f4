#include "DatabaseTestKit.h"

#include "Database/DatabaseQueue.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

QStringList tableNames(DatabaseWriter& db)
{
    return db.read([](Database& database) {
        QStringList names;
        database.forEachRow(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"), {},
            [&](const Row& row) { names << row.text(0); });
        return names;
    });
}

} // namespace

TEST(DatabaseQueue, ANewNameStartsEmptyAndKeepsItsDataWhileOpen)
{
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto db = DatabaseQueue::openSharedMemory(name);
    EXPECT_TRUE(db->path().isEmpty());
    EXPECT_TRUE(tableNames(*db).isEmpty());
    db->write([](Database& database) { createFamilySchema(database); });
    db->write([](Database& database) { database.execute(QStringLiteral("INSERT INTO parents (name) VALUES ('a')")); });
    EXPECT_EQ(rowCount(*db, QStringLiteral("parents")), 1);

    const auto other = DatabaseQueue::openSharedMemory(QUuid::createUuid().toString(QUuid::WithoutBraces));
    EXPECT_TRUE(tableNames(*other).isEmpty());

    db.reset();
    EXPECT_TRUE(tableNames(*DatabaseQueue::openSharedMemory(name)).isEmpty());
}

TEST(DatabaseQueue, ANameWithUriCharactersIsOneName)
{
    const QString name = QStringLiteral("stack?mode=rwc&x=") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto db = DatabaseQueue::openSharedMemory(name);
    db->write([](Database& database) { createFamilySchema(database); });
    EXPECT_EQ(tableNames(*db).size(), 3);
    const auto plain = DatabaseQueue::openSharedMemory(QStringLiteral("stack"));
    EXPECT_TRUE(tableNames(*plain).isEmpty());
}
