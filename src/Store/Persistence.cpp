#include "Store/Persistence.h"

#include "Core/ErrorReporting.h"
#include "Core/Logging.h"
#include "Core/ProcessInstance.h"
#include "Database/DatabasePool.h"
#include "Database/Migrator.h"
#include "Store/History/HistoryCount.h"
#include "Store/History/HistorySearchIndex.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/UUIDText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace {

constexpr auto ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr auto ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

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
// also gives the oldest ones to trim and a cheap COUNT(*) (newest first, histories of the same second in
// the order they were recorded: the order the lists showed before there were indexes); a history's pasteboard items in
// order, which the cascade from histories uses too; an application by its identifier; a snippet by its abbreviation,
// compared without case.
const char* const createIndexes[] = {
    R"(CREATE INDEX "histories_hash" ON "histories" ("hash"))",
    R"(CREATE INDEX "histories_copiedAt" ON "histories" ("copiedAt" DESC))",
    R"(CREATE INDEX "histories_createdAt" ON "histories" ("createdAt" DESC))",
    R"(CREATE INDEX "pasteboardItems_historyID" ON "pasteboardItems" ("historyID", "group", "index"))",
    R"(CREATE INDEX "apps_bundleIdentifier" ON "apps" ("bundleIdentifier"))",
    R"(CREATE INDEX "snippets_abbreviation" ON "snippets" ("abbreviation" COLLATE NOCASE))",
};

} // namespace

Persistence& Persistence::shared()
{
    return ProcessInstance<Persistence>::get();
}

Persistence::Persistence(const QString& dataDirectory)
    : m_dataDirectory(dataDirectory)
    , m_databasePath(dataDirectory + QStringLiteral("/db.sqlite"))
    , m_assetsPath(dataDirectory + QStringLiteral("/Assets"))
{
}

Migrator Persistence::migrator()
{
    Migrator migrator;
    migrator.registerMigration(QStringLiteral("Create Tables"), &Persistence::createTables);
    migrator.registerMigration(QStringLiteral("Create Indexes"), &Persistence::createIndexes);
    migrator.registerMigration(QStringLiteral("Create Search Index"), &HistorySearchIndex::create);
    migrator.registerMigration(QStringLiteral("Count Histories"), &HistoryCount::create);
    return migrator;
}

void Persistence::createTables(Database& db)
{
    for (const char* statement :
        { createApps, createHistories, createPasteboardItems, createSnippets, createFolders }) {
        db.execute(QString::fromUtf8(statement));
    }
}

void Persistence::createIndexes(Database& db)
{
    for (const char* statement : ::createIndexes) {
        db.execute(QString::fromUtf8(statement));
    }
}

std::shared_ptr<DatabasePool> Persistence::openDatabase() const
{
    if (!QDir().mkpath(m_dataDirectory) || !QFile::setPermissions(m_dataDirectory, ownerOnlyFolder)) {
        throw std::runtime_error(QStringLiteral("Cannot create the data folder %1").arg(m_dataDirectory).toStdString());
    }
    qCInfo(lcPersistence, "%s", qUtf8Printable(m_databasePath));
    auto pool = DatabasePool::open(m_databasePath, Configuration{});
    migrator().migrate(*pool);
    return pool;
}

std::optional<QString> Persistence::assetPath(const QString& name) const
{
    if (!UUIDText::isCanonical(name)) {
        return std::nullopt;
    }
    return m_assetsPath + QLatin1Char('/') + name;
}

bool Persistence::saveAsset(const QByteArray& data, const QString& name) const
{
    // A failure is reported as a runtime warning and answered with false, so the caller stores no row
    // that names a file which does not exist.
    return withErrorReporting([&] {
        const auto path = assetPath(name);
        if (!path) {
            throw std::invalid_argument("asset names must be UUID texts");
        }
        if (!QDir().mkpath(m_assetsPath)) {
            throw std::runtime_error(QStringLiteral("cannot create %1").arg(m_assetsPath).toStdString());
        }
        QFile::setPermissions(m_assetsPath, ownerOnlyFolder);
        QSaveFile file(*path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.setPermissions(ownerOnlyFile)
            || !file.commit()) {
            throw std::runtime_error(
                QStringLiteral("cannot write the asset %1: %2").arg(name, file.errorString()).toStdString());
        }
    });
}

std::optional<QByteArray> Persistence::readAsset(const QString& name) const
{
    const auto path = assetPath(name);
    if (!path) {
        return std::nullopt;
    }
    const QFileInfo info(*path);
    if (!info.isFile() || info.isSymLink()) {
        return std::nullopt;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

void Persistence::deleteAssets(const QList<PasteboardItem>& items) const
{
    for (const PasteboardItem& item : items) {
        if (!item.savedInFileSystem || !item.data) {
            continue;
        }
        const auto name = PasteboardItem::assetName(*item.data);
        if (!name) {
            continue;
        }
        if (const auto path = assetPath(*name)) {
            QFile::remove(*path);
        }
    }
}
