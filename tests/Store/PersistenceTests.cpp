#include "Database/DatabaseError.h"
#include "Database/DatabasePool.h"
#include "Database/DatabaseQueue.h"
#include "Database/Migrator.h"
#include "DiskFaults.h"
#include "MessageCapture.h"
#include "MigrationRecords.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryCount.h"
#include "Store/History/HistoryListEntries.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/HistorySearchIndex.h"
#include "Store/History/NewestHistories.h"
#include "Store/PasteboardItem/AssetNames.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/RowCoding.h"
#include "Store/Schema/InMemoryDatabase.h"
#include "Store/Schema/StoreSchema.h"
#include "Store/Sidebar/SidebarCounts.h"
#include "Store/UUIDText.h"
#include "StoreTestSupport.h"
#include "TestClock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace {

class PersistenceTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString dataDir() const { return root.path() + QStringLiteral("/Quorvane"); }
    Persistence persistence() const { return Persistence(dataDir(), root.path() + QStringLiteral("/Shared Images")); }
};

QStringList tableNames(DatabaseWriter& db)
{
    return db.read([](Database& d) {
        return d.fetchAll<QString>(
            SqlStatement{ QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), {} },
            [](const Row& row) { return row.text(0); });
    });
}

QFile::Permissions modeOf(const QString& path)
{
    return QFileInfo(path).permissions()
        & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

} // namespace

const QStringList allMigrations{ QStringLiteral("Create Tables"), QStringLiteral("Create Indexes"),
    QStringLiteral("Create Search Index"), QStringLiteral("Count Histories"), QStringLiteral("Index Asset Names"),
    QStringLiteral("Count Histories By Kind"), QStringLiteral("Merge Search Segments By Sixteen"),
    QStringLiteral("Order Copies Of One Second") };

TEST_F(PersistenceTest, MigrationRunsOnceAndIsRecorded)
{
    {
        auto db = StoreSchema::openDatabase(persistence());
        EXPECT_EQ(TestSupport::appliedMigrations(*db), allMigrations);
        EXPECT_EQ(tableNames(*db),
            (QStringList{ "apps", "folders", "histories", "historyCount", "historyKindCounts", "historySearch",
                "historySearch_config", "historySearch_data", "historySearch_idx", "pasteboardItems",
                "quorvane_migrations", "snippets" }));
        db->write([](Database& d) { d.execute(QStringLiteral("INSERT INTO apps (id, name) VALUES (NULL, 'kept')")); });
    }
    // A second open runs nothing again and keeps the rows.
    auto db = StoreSchema::openDatabase(persistence());
    EXPECT_EQ(TestSupport::appliedMigrations(*db), allMigrations);
    const auto count = db->read([](Database& d) {
        return d.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM apps"), {} });
    });
    EXPECT_EQ(count, 1);
}

// A database written before the indexes existed gets them on its next open, once, with every row kept and
// its histories searchable.
TEST_F(PersistenceTest, DatabaseOfTheFirstSchemaGainsTheIndexesAndKeepsItsRows)
{
    QDir().mkpath(dataDir());
    const QString path = dataDir() + QStringLiteral("/db.sqlite");
    {
        Migrator first;
        first.registerMigration(QStringLiteral("Create Tables"), &StoreSchema::createTables);
        auto raw = DatabasePool::open(path);
        first.migrate(*raw);
        raw->write([](Database& d) {
            d.execute(QStringLiteral("INSERT INTO apps (id, bundleIdentifier) VALUES ('a1', 'org.example.Editor')"));
            for (int i = 0; i < 50; ++i) {
                d.execute(QStringLiteral(
                              "INSERT INTO histories (id, title, appID, hash, copiedAt) VALUES (?, ?, 'a1', ?, ?)"),
                    { QStringLiteral("h%1").arg(i), QStringLiteral("old copy %1").arg(i),
                        QStringLiteral("hash%1").arg(i), qint64(i) });
                d.execute(QStringLiteral("INSERT INTO pasteboardItems (id, historyID, type) VALUES (NULL, ?, 't')"),
                    { QStringLiteral("h%1").arg(i) });
            }
            d.execute(QStringLiteral("INSERT INTO snippets (id, abbreviation) VALUES ('s1', 'ADDR')"));
        });
        EXPECT_EQ(TestSupport::appliedMigrations(*raw), QStringList{ QStringLiteral("Create Tables") });
    }
    for (int open = 0; open < 2; ++open) {
        auto db = StoreSchema::openDatabase(persistence());
        EXPECT_EQ(TestSupport::appliedMigrations(*db), allMigrations);
        db->read([](Database& d) {
            for (const char* table : { "apps", "histories", "pasteboardItems", "snippets" }) {
                const qint64 expected
                    = QByteArray(table) == "histories" || QByteArray(table) == "pasteboardItems" ? 50 : 1;
                EXPECT_EQ(
                    d.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)), {} }), expected)
                    << table;
            }
            const qint64 indexes = *d.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                                                "'index' AND name NOT LIKE 'sqlite_autoindex%'"),
                {} });
            EXPECT_GE(indexes, 6);
            const QString found
                = *d.fetchOne<QString>({ QStringLiteral("SELECT title FROM histories WHERE ")
                                               + historySearchFilter(QStringLiteral("COPY 17"), false).sql,
                                           historySearchFilter(QStringLiteral("COPY 17"), false).arguments },
                    [](const Row& row) { return row.text(0); });
            EXPECT_EQ(found, QStringLiteral("old copy 17"));
            EXPECT_EQ(HistoryCount::fetch(d), 50);
            // Histories recorded before the counts by kind were kept are counted when the table is made.
            EXPECT_EQ(fetchHistoryListCount(d), (HistoryListCount{ .all = 50, .file = 50 }));
        });
    }
}

// A database of the schema before the copies of one second had a sequence gains it on its next open, once, with
// every history keeping its place: of one second the later recorded first, in every list and, the other way round,
// in the order the oldest are trimmed. A history copied again there then comes before the others of its second.
TEST_F(PersistenceTest, DatabaseOfThePreviousSchemaKeepsTheOrderOfItsCopies)
{
    QDir().mkpath(dataDir());
    {
        // Written out, so that it stays the schema as it was whatever migrations come after.
        Migrator previous;
        previous.registerMigration(QStringLiteral("Create Tables"), &StoreSchema::createTables);
        previous.registerMigration(QStringLiteral("Create Indexes"), &StoreSchema::createIndexes);
        previous.registerMigration(QStringLiteral("Create Search Index"), &HistorySearchIndex::create);
        previous.registerMigration(QStringLiteral("Count Histories"), &HistoryCount::create);
        previous.registerMigration(QStringLiteral("Index Asset Names"), &AssetNames::createIndex);
        previous.registerMigration(QStringLiteral("Count Histories By Kind"), &HistoryCount::createByKind);
        previous.registerMigration(
            QStringLiteral("Merge Search Segments By Sixteen"), &HistorySearchIndex::configureMerging);
        auto raw = DatabasePool::open(dataDir() + QStringLiteral("/db.sqlite"));
        previous.migrate(*raw);
        raw->write([](Database& d) {
            const QList<std::pair<const char*, qint64>> copies{ { "a", 100 }, { "b", 200 }, { "c", 100 }, { "d", 200 },
                { "e", 100 } };
            for (const auto& [title, copiedAt] : copies) {
                d.execute(QStringLiteral("INSERT INTO histories (id, title, appID, hash, copiedAt, metadata) "
                                         "VALUES (?, ?, NULL, ?, ?, '{}')"),
                    { RowEncoding::uuid(QUuid::createUuid()), QString::fromLatin1(title),
                        QStringLiteral("hash %1").arg(QLatin1String(title)), copiedAt });
            }
        });
    }
    const auto orders = [](DatabaseWriter& db) {
        return db.read([](Database& d) {
            QHash<QUuid, QString> titles;
            for (const History& history : fetchAll<History>(d, Request(History::table()))) {
                titles.insert(history.id, history.title);
            }
            const auto titlesOf = [&](const QList<QUuid>& ids) {
                QStringList found;
                for (const QUuid& id : ids) {
                    found.append(titles.value(id));
                }
                return found;
            };
            QList<QUuid> listed;
            for (const HistoryListEntry& entry :
                listedHistoryEntries(fetchHistoryListEntries(d, historyListEntriesStatement()), HistoryList::All,
                    HistorySortOrder::DateCopied, nullptr)) {
                listed.append(entry.id);
            }
            QList<QUuid> trimmed = historyIDs(fetchAll<History>(d, History::leastRecentlyCopied(QUuid(), 10)));
            std::reverse(trimmed.begin(), trimmed.end());
            return QList<QStringList>{
                titlesOf(historyIDs(fetchAll<History>(d, newestHistoriesRequest(HistorySortOrder::DateCopied, 10)))),
                titlesOf(listed), titlesOf(trimmed)
            };
        });
    };
    const QStringList kept{ "d", "b", "e", "c", "a" };
    for (int open = 0; open < 2; ++open) {
        auto db = StoreSchema::openDatabase(persistence());
        EXPECT_EQ(TestSupport::appliedMigrations(*db), allMigrations);
        EXPECT_EQ(orders(*db), QList<QStringList>({ kept, kept, kept }));
    }

    auto db = StoreSchema::openDatabase(persistence());
    const std::optional<History> a = db->read([](Database& d) {
        return fetchFirst<History>(
            d, Request(History::table()).filter(History::TableColumns::title == SqlValue(QStringLiteral("a"))));
    });
    ASSERT_TRUE(a.has_value());
    const TestClock clock(100);
    db->write([&](Database& d) { setCopiedAtToNow(d, { *a }); });
    const QStringList copiedAgain{ "d", "b", "a", "e", "c" };
    EXPECT_EQ(orders(*db), QList<QStringList>({ copiedAgain, copiedAgain, copiedAgain }));
}

// The merge settings live in the search index's own table: a new database has them, and one whose index
// still merges with FTS5's defaults gets them once on its next open and keeps them for every connection after.
TEST_F(PersistenceTest, SearchIndexMergeSettingsReachNewAndExistingDatabases)
{
    const auto settings = [](DatabaseWriter& db) {
        return db.read([](Database& d) {
            return d.fetchAll<QString>(
                { QStringLiteral(
                      R"(SELECT k || '=' || v FROM "historySearch_config" WHERE k LIKE '%merge' ORDER BY k)"),
                    {} },
                [](const Row& row) { return row.text(0); });
        });
    };
    const QStringList chosen{ QStringLiteral("automerge=%1").arg(HistorySearchIndex::segmentsMergedTogether),
        QStringLiteral("crisismerge=%1").arg(HistorySearchIndex::segmentsMergedAtOnce) };
    {
        auto db = StoreSchema::openDatabase(persistence());
        EXPECT_EQ(settings(*db), chosen);
        // Back to an index made before the settings were chosen, holding a history.
        db->write([](Database& d) {
            const QString set = QStringLiteral(R"(INSERT INTO "historySearch"("historySearch", rank) VALUES (?, ?))");
            d.execute(set, { QStringLiteral("automerge"), qint64(4) });
            d.execute(set, { QStringLiteral("crisismerge"), qint64(16) });
            d.execute(QStringLiteral(R"(DELETE FROM "quorvane_migrations" WHERE "identifier" = ?)"),
                { QStringLiteral("Merge Search Segments By Sixteen") });
            d.execute(
                QStringLiteral("INSERT INTO histories (id, title, appID, hash) VALUES ('h1', 'kept copy', NULL, 'x')"));
        });
        EXPECT_NE(settings(*db), chosen);
    }
    auto db = StoreSchema::openDatabase(persistence());
    QStringList reapplied = allMigrations; // the settings recorded again, after the migrations that followed them
    reapplied.removeOne(QStringLiteral("Merge Search Segments By Sixteen"));
    reapplied.append(QStringLiteral("Merge Search Segments By Sixteen"));
    EXPECT_EQ(TestSupport::appliedMigrations(*db), reapplied);
    EXPECT_EQ(settings(*db), chosen);
    const SqlExpression search = historySearchFilter(QStringLiteral("KEPT"), false);
    EXPECT_EQ(db->read([&](Database& d) {
        return d.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM histories WHERE ") + search.sql, search.arguments });
    }),
        1);
}

TEST_F(PersistenceTest, TablesWithoutBookkeepingFailTheMigrationAndRecordNothing)
{
    QDir().mkpath(dataDir());
    {
        auto raw = DatabasePool::open(dataDir() + QStringLiteral("/db.sqlite"));
        raw->write([](Database& d) { StoreSchema::createTables(d); });
    }
    EXPECT_ANY_THROW(StoreSchema::openDatabase(persistence()));
    auto raw = DatabasePool::open(dataDir() + QStringLiteral("/db.sqlite"));
    EXPECT_TRUE(TestSupport::appliedMigrations(*raw).isEmpty());
}

TEST_F(PersistenceTest, DataFolderAndDatabaseFilesAreOwnerOnly)
{
    auto db = StoreSchema::openDatabase(persistence());
    db->write([](Database& d) { d.execute(QStringLiteral("INSERT INTO apps (id) VALUES (NULL)")); });
    EXPECT_EQ(modeOf(dataDir()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char* name : { "/db.sqlite", "/db.sqlite-wal" }) {
        const QString path = dataDir() + QLatin1String(name);
        ASSERT_TRUE(QFileInfo::exists(path)) << name;
        EXPECT_EQ(modeOf(path), QFile::ReadOwner | QFile::WriteOwner) << name;
    }
}

TEST_F(PersistenceTest, UnopenableDatabaseFailsWithoutTouchingTheFile)
{
    QDir().mkpath(dataDir());
    const QString path = dataDir() + QStringLiteral("/db.sqlite");
    const QByteArray garbage(8192, 'x');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    EXPECT_ANY_THROW(StoreSchema::openDatabase(persistence()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST_F(PersistenceTest, UuidDefaultsForeignKeysAndCascades)
{
    auto db = StoreSchema::openDatabase(persistence());
    db->write([](Database& d) {
        d.execute(QStringLiteral("INSERT INTO apps (id, bundleIdentifier) VALUES (NULL, 'a')"));
        const QString appID = *d.fetchOne<QString>(
            { QStringLiteral("SELECT id FROM apps"), {} }, [](const Row& r) { return r.text(0); });
        EXPECT_TRUE(UUIDText::isCanonical(appID));
        EXPECT_EQ(appID, appID.toLower());

        // The default '' names no app: the foreign key refuses it; NULL is fine.
        EXPECT_THROW(d.execute(QStringLiteral("INSERT INTO histories (id, hash, metadata) VALUES (NULL, 'h', '{}')")),
            DatabaseError);
        d.execute(
            QStringLiteral("INSERT INTO histories (id, appID, hash, metadata) VALUES ('h1', ?, 'h', '{}')"), { appID });
        d.execute(QStringLiteral("INSERT INTO pasteboardItems (id, historyID, type) VALUES (NULL, 'h1', 't')"));
        // A referenced app cannot go; deleting the history takes its items with it.
        EXPECT_THROW(d.execute(QStringLiteral("DELETE FROM apps")), DatabaseError);
        d.execute(QStringLiteral("DELETE FROM histories WHERE id = 'h1'"));
        EXPECT_EQ(d.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM pasteboardItems"), {} }), 0);
        // A second row with an existing id fails.
        EXPECT_THROW(d.execute(QStringLiteral("INSERT INTO apps (id) VALUES (?)"), { appID }), DatabaseError);
    });
}

TEST_F(PersistenceTest, FolderRules)
{
    auto db = StoreSchema::openDatabase(persistence());
    db->write([](Database& d) {
        d.execute(QStringLiteral("INSERT INTO folders (id, title, parentID) VALUES ('f1', 'Same', NULL)"));
        d.execute(QStringLiteral("INSERT INTO folders (id, title, parentID) VALUES ('f2', 'Same', NULL)"));
        d.execute(QStringLiteral("INSERT INTO folders (id, title, parentID) VALUES ('c1', 'Child', 'f1')"));
        EXPECT_THROW(
            d.execute(QStringLiteral("INSERT INTO folders (id, title, parentID) VALUES ('c2', 'Child', 'f1')")),
            DatabaseError);
        d.execute(QStringLiteral("INSERT INTO snippets (id, folderID) VALUES ('s1', 'f2')"));
        d.execute(QStringLiteral("DELETE FROM folders WHERE id = 'f2'"));
        EXPECT_EQ(d.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM snippets WHERE folderID IS NULL"), {} }), 1);
    });
    // A folder with a child cannot go: the child's parent would become '', which names no folder.
    EXPECT_THROW(db->write([](Database& d) { d.execute(QStringLiteral("DELETE FROM folders WHERE id = 'f1'")); }),
        DatabaseError);
}

TEST_F(PersistenceTest, AssetsAreWrittenReplacedAndReadOnlyByUuidName)
{
    const Persistence p = persistence();
    const QString name = UUIDText::uppercase(QUuid::createUuid());
    ASSERT_TRUE(p.saveAsset("first", name));
    ASSERT_TRUE(p.saveAsset("second", name));
    EXPECT_EQ(p.readAsset(name), QByteArray("second"));
    EXPECT_EQ(modeOf(p.assetsPath() + QLatin1Char('/') + name), QFile::ReadOwner | QFile::WriteOwner);

    EXPECT_FALSE(p.readAsset(UUIDText::uppercase(QUuid::createUuid())));
    for (const QString& bad : { QStringLiteral("../db.sqlite"), QStringLiteral("notes.txt"), QString() }) {
        EXPECT_FALSE(p.saveAsset("x", bad)) << bad.toStdString();
        EXPECT_FALSE(p.readAsset(bad)) << bad.toStdString();
    }
}

TEST_F(PersistenceTest, FailedAssetWriteIsReportedWithTheSystemsReason)
{
    const Persistence p = persistence();
    const QString name = UUIDText::uppercase(QUuid::createUuid());
    {
        MessageCapture log;
        const FileSizeLimit fullDisk(1024);
        EXPECT_FALSE(p.saveAsset(QByteArray(4096, 'x'), name));
        const auto lines = log.inCategory("quorvane.runtime");
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().text.contains(name)) << lines.first().text.toStdString();
        EXPECT_TRUE(lines.first().text.contains(QString::fromStdString(std::generic_category().message(EFBIG))))
            << lines.first().text.toStdString();
    }
    EXPECT_FALSE(p.readAsset(name));

    QDir(p.assetsPath()).removeRecursively();
    QFile blocker(p.assetsPath()); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(p.saveAsset("payload", UUIDText::uppercase(QUuid::createUuid())));
}

TEST_F(PersistenceTest, DeleteAssetsRemovesOnlyFilesOfRowsKeptInTheFileSystem)
{
    const Persistence p = persistence();
    const QString stored = UUIDText::uppercase(QUuid::createUuid());
    const QString inRow = UUIDText::uppercase(QUuid::createUuid());
    ASSERT_TRUE(p.saveAsset("a", stored));
    ASSERT_TRUE(p.saveAsset("b", inRow));

    PasteboardItem fileRow;
    fileRow.savedInFileSystem = true;
    fileRow.data = stored.toUtf8();
    PasteboardItem plainRow; // the same kind of name, but its payload lives in the row
    plainRow.data = inRow.toUtf8();
    PasteboardItem badUtf8;
    badUtf8.savedInFileSystem = true;
    badUtf8.data = QByteArray("\xff\xfe", 2);
    PasteboardItem missing;
    missing.savedInFileSystem = true;
    missing.data = UUIDText::uppercase(QUuid::createUuid()).toUtf8();

    QFile neighbour(p.databasePath()); // a name that leaves the folder must not reach it
    ASSERT_TRUE(neighbour.open(QIODevice::WriteOnly));
    neighbour.close();

    p.deleteAssets(PasteboardItem::assetNames({ badUtf8, missing, fileRow, plainRow })
        + QStringList{ QStringLiteral("../db.sqlite") });
    EXPECT_FALSE(p.readAsset(stored));
    EXPECT_TRUE(p.readAsset(inRow));
    EXPECT_TRUE(QFileInfo::exists(p.databasePath()));
}

TEST(InMemoryDatabaseTest, HasTheSchemaAndKeepsRowsAcrossCalls)
{
    auto db = InMemoryDatabase::shared().database();
    ASSERT_TRUE(db);
    EXPECT_EQ(db, InMemoryDatabase::shared().database());
    EXPECT_EQ(db->path(), QString());
    // The database lives as long as the process: an earlier test (or run of this one) may have stored rows.
    const auto appCount = [] {
        return InMemoryDatabase::shared().database()->read([](Database& d) {
            return d.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM apps"), {} }).value_or(-1);
        });
    };
    const auto before = appCount();
    db->write([](Database& d) { d.execute(QStringLiteral("INSERT INTO apps (id) VALUES (NULL)")); });
    EXPECT_EQ(appCount(), before + 1);
    EXPECT_TRUE(tableNames(*db).contains(QStringLiteral("pasteboardItems")));
}
