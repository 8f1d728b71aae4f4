#include "DatabaseTestKit.h"

#include "Database/DatabaseError.h"
#include "Database/Migrator.h"
#include "MigrationRecords.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

using MigratorTest = EachDatabaseKind;

bool hasTable(DatabaseWriter& db, const QString& name)
{
    return db.read([&](Database& database) {
        return database.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE name = ?"), { name } })
            == 1;
    });
}

} // namespace

TEST_P(MigratorTest, RunsEachMigrationOnceInOrderAndRecordsIt)
{
    const auto db = open();
    QStringList ran;
    Migrator migrator;
    migrator.registerMigration(QStringLiteral("Create Tables"), [&](Database& database) {
        ran << QStringLiteral("Create Tables");
        createFamilySchema(database);
    });
    migrator.registerMigration(QStringLiteral("Add Column"), [&](Database& database) {
        ran << QStringLiteral("Add Column");
        database.execute(QStringLiteral("ALTER TABLE others ADD COLUMN extra TEXT"));
    });
    EXPECT_TRUE(TestSupport::appliedMigrations(*db).isEmpty());

    migrator.migrate(*db);
    migrator.migrate(*db);
    EXPECT_EQ(ran, (QStringList{ QStringLiteral("Create Tables"), QStringLiteral("Add Column") }));
    EXPECT_EQ(TestSupport::appliedMigrations(*db), ran);
}

TEST_P(MigratorTest, AFailingMigrationRecordsNothingAndIsRetriedNextTime)
{
    const auto db = open();
    bool failNow = true;
    Migrator migrator;
    migrator.registerMigration(QStringLiteral("first"), [](Database& database) { createFamilySchema(database); });
    migrator.registerMigration(QStringLiteral("second"), [&](Database& database) {
        database.execute(QStringLiteral("CREATE TABLE made_by_second (x)"));
        if (failNow) {
            database.execute(QStringLiteral("CREATE TABLE parents (x)")); // exists already
        }
    });

    EXPECT_THROW(migrator.migrate(*db), DatabaseError);
    EXPECT_EQ(TestSupport::appliedMigrations(*db), QStringList{ QStringLiteral("first") });
    EXPECT_FALSE(hasTable(*db, QStringLiteral("made_by_second")));

    failNow = false;
    migrator.migrate(*db);
    EXPECT_EQ(TestSupport::appliedMigrations(*db), (QStringList{ QStringLiteral("first"), QStringLiteral("second") }));
    EXPECT_TRUE(hasTable(*db, QStringLiteral("made_by_second")));
}

TEST_P(MigratorTest, ForeignKeysAreCheckedOnlyWhenTheMigrationCommits)
{
    const auto db = open();
    Migrator migrator;
    migrator.registerMigration(QStringLiteral("schema"), [](Database& database) { createFamilySchema(database); });
    migrator.registerMigration(QStringLiteral("child before parent"), [](Database& database) {
        database.execute(QStringLiteral("INSERT INTO children (parentID) VALUES ('p')"));
        database.execute(QStringLiteral("INSERT INTO parents (id) VALUES ('p')"));
    });
    migrator.migrate(*db);
    EXPECT_EQ(rowCount(*db, QStringLiteral("children")), 1);

    Migrator dangling;
    dangling.registerMigration(QStringLiteral("orphan"), [](Database& database) {
        database.execute(QStringLiteral("INSERT INTO children (parentID) VALUES ('nobody')"));
    });
    try {
        dangling.migrate(*db);
        ADD_FAILURE() << "a migration left a dangling reference";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.resultCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
    EXPECT_EQ(TestSupport::appliedMigrations(*db).size(), 2);
    EXPECT_EQ(rowCount(*db, QStringLiteral("children")), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Database, MigratorTest, testing::Values(DatabaseKind::Pool, DatabaseKind::Queue), databaseKindName);
