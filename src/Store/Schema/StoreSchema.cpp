#include "Store/Schema/StoreSchema.h"

#include "Core/Logging.h"
#include "Database/DatabasePool.h"
#include "Database/Migrator.h"
#include "Store/History/HistoryCount.h"
#include "Store/History/HistorySearchIndex.h"
#include "Store/PasteboardItem/AssetNames.h"
#include "Store/Persistence.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

const char* const createApps = R"(CREATE TABLE "apps" (
 "id" TEXT PRIMARY KEY NOT NULL ON CONFLICT REPLACE DEFAULT (uuid()),
 "bundleIdentifier" TEXT NOT NULL DEFAULT '',
 "name" TEXT NOT NULL DEFAULT '',
 "createdAt" INTEGER DEFAULT (UNIXEPOCH()),
 "iconData" BLOB
) STRICT)";

const char* const createHistories = R"(CREATE TABLE "histories" (
 "id" TEXT PRIMARY KEY NOT NULL ON CONFLICT REPLACE DEFAULT (uuid()),
 "title" TEXT NOT NULL DEFAULT '',
 "textContent" TEXT NOT NULL DEFAULT '',
 "createdAt" INTEGER DEFAULT (UNIXEPOCH()),
 "copiedAt" INTEGER DEFAULT (UNIXEPOCH()),
 "appID" TEXT DEFAULT '',
 "hash" TEXT DEFAULT '',
 "contentType" INTEGER NOT NULL DEFAULT 5,
 "metadata" TEXT DEFAULT '',

  FOREIGN KEY(appID) REFERENCES apps(id)
) STRICT)";

const char* const createPasteboardItems = R"(CREATE TABLE "pasteboardItems" (
 "id" TEXT PRIMARY KEY NOT NULL ON CONFLICT REPLACE DEFAULT (uuid()),
 "historyID" TEXT NOT NULL DEFAULT '',
 "type" TEXT NOT NULL DEFAULT '',
 "data" BLOB,
 "bookmarkData" BLOB,
 "savedInFileSystem" INTEGER NOT NULL DEFAULT 0,
 "index" INTEGER NOT NULL DEFAULT 0,
 "group" INTEGER NOT NULL DEFAULT 0,

 FOREIGN KEY (historyID) REFERENCES histories(id) ON DELETE CASCADE
) STRICT)";

const char* const createSnippets = R"(CREATE TABLE "snippets" (
 "id" TEXT PRIMARY KEY NOT NULL ON CONFLICT REPLACE DEFAULT (uuid()),
 "title" TEXT NOT NULL DEFAULT '',
 "content" TEXT NOT NULL DEFAULT '',
 "contentType" INTEGER NOT NULL DEFAULT 0,
 "rtfData" BLOB,
 "abbreviation" TEXT NOT NULL DEFAULT '',
 "folderID" TEXT REFERENCES folders(id) ON DELETE SET DEFAULT,
 "usage" INTEGER NOT NULL DEFAULT 0,
 "createdAt" INTEGER DEFAULT (UNIXEPOCH()),
 "updatedAt" INTEGER DEFAULT (UNIXEPOCH()),
 "lastUsedAt" INTEGER DEFAULT (UNIXEPOCH())
) STRICT)";

const char* const createFolders = R"(CREATE TABLE "folders" (
 "id" TEXT PRIMARY KEY NOT NULL ON CONFLICT REPLACE DEFAULT (uuid()),
 "title" TEXT NOT NULL DEFAULT '',
 "parentID" TEXT DEFAULT '' REFERENCES folders(id) ON DELETE SET DEFAULT,
 "index" INTEGER NOT NULL DEFAULT 0,
 "createdAt" INTEGER DEFAULT (UNIXEPOCH()),
 "updatedAt" INTEGER DEFAULT (UNIXEPOCH()),

 UNIQUE (parentID, title)
) STRICT)";

// The lookups the program makes: a copy's duplicate by hash; the latest histories by either date, which
// also gives the oldest ones to trim and a cheap COUNT(*) (an index ends in the rowid, so the histories of one
// second come in the order they were recorded, and the lists sort only those among themselves; the copy date's
// index is replaced by the copy order's, see orderCopiesOfOneSecond); a history's pasteboard items in order, which
// the cascade from histories uses too; an application by its identifier; a snippet by its abbreviation, compared
// without case.
const char* const createIndexes[] = {
    R"(CREATE INDEX "histories_hash" ON "histories" ("hash"))",
    R"(CREATE INDEX "histories_copiedAt" ON "histories" ("copiedAt" DESC))",
    R"(CREATE INDEX "histories_createdAt" ON "histories" ("createdAt" DESC))",
    R"(CREATE INDEX "pasteboardItems_historyID" ON "pasteboardItems" ("historyID", "group", "index"))",
    R"(CREATE INDEX "apps_bundleIdentifier" ON "apps" ("bundleIdentifier"))",
    R"(CREATE INDEX "snippets_abbreviation" ON "snippets" ("abbreviation" COLLATE NOCASE))",
};

// The copies of one second in the order they were made (see historyOrdering): a history copied again takes a
// sequence above the others of its second in place of being written again in a new row, which rewrote its whole
// text and its search entry. The column is added without writing any row: every stored history has sequence 0 and
// keeps the order of its row number. A row inserted in a second where a history copied again stands higher is
// raised above it; the trigger acts only then, and writes no column the search index follows. The index, ascending
// and ending in the row number, is walked backwards for the newest first and forwards for the oldest to trim, with
// no sort either way.
const char* const orderCopies[] = {
    R"(ALTER TABLE "histories" ADD COLUMN "copySequence" INTEGER NOT NULL DEFAULT 0)",
    R"(DROP INDEX "histories_copiedAt")",
    R"(CREATE INDEX "histories_copyOrder" ON "histories" ("copiedAt", "copySequence"))",
    R"(CREATE TRIGGER "histories_copy_order" AFTER INSERT ON "histories" )"
    R"(WHEN EXISTS (SELECT 1 FROM "histories" WHERE "copiedAt" = NEW."copiedAt" )"
    R"(AND "copySequence" > NEW."copySequence") )"
    R"(BEGIN UPDATE "histories" SET "copySequence" = )"
    R"((SELECT max("copySequence") FROM "histories" WHERE "copiedAt" = NEW."copiedAt") + 1 )"
    R"(WHERE rowid = NEW.rowid; END)",
};

} // namespace

Migrator StoreSchema::migrator()
{
    Migrator migrator;
    migrator.registerMigration(QStringLiteral("Create Tables"), &StoreSchema::createTables);
    migrator.registerMigration(QStringLiteral("Create Indexes"), &StoreSchema::createIndexes);
    migrator.registerMigration(QStringLiteral("Create Search Index"), &HistorySearchIndex::create);
    migrator.registerMigration(QStringLiteral("Count Histories"), &HistoryCount::create);
    migrator.registerMigration(QStringLiteral("Index Asset Names"), &AssetNames::createIndex);
    migrator.registerMigration(QStringLiteral("Count Histories By Kind"), &HistoryCount::createByKind);
    migrator.registerMigration(
        QStringLiteral("Merge Search Segments By Sixteen"), &HistorySearchIndex::configureMerging);
    migrator.registerMigration(QStringLiteral("Order Copies Of One Second"), &StoreSchema::orderCopiesOfOneSecond);
    return migrator;
}

void StoreSchema::createTables(Database& db)
{
    for (const char* statement :
        { createApps, createHistories, createPasteboardItems, createSnippets, createFolders }) {
        db.execute(QString::fromUtf8(statement));
    }
}

void StoreSchema::createIndexes(Database& db)
{
    for (const char* statement : ::createIndexes) {
        db.execute(QString::fromUtf8(statement));
    }
}

void StoreSchema::orderCopiesOfOneSecond(Database& db)
{
    for (const char* statement : orderCopies) {
        db.execute(QString::fromUtf8(statement));
    }
}

std::shared_ptr<DatabasePool> StoreSchema::openDatabase(
    const Persistence& persistence, const Configuration& configuration)
{
    const QString folder = persistence.dataDirectory();
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        throw std::runtime_error(QStringLiteral("Cannot create the data folder %1").arg(folder).toStdString());
    }
    qCInfo(lcPersistence, "%s", qUtf8Printable(persistence.databasePath()));
    auto pool = DatabasePool::open(persistence.databasePath(), configuration);
    migrator().migrate(*pool);
    return pool;
}
