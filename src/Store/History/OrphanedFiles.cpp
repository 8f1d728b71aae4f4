#include "Store/History/OrphanedFiles.h"

#include "Core/Logging.h"
#include "Database/Database.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/AssetNames.h"
#include "Store/Persistence.h"
#include "Store/RowCoding.h"
#include "Store/UUIDText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr qsizetype idsPerStatement = 500;

// The regular files of `folder` last changed before `changedBefore`, by name.
QStringList filesChangedBefore(const QString& folder, const QDateTime& changedBefore)
{
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!entry.isSymLink() && entry.lastModified() < changedBefore) {
            names.append(entry.fileName());
        }
    }
    return names;
}

// The favicon names among `names` whose history exists: a favicon is named by its history's id as upper-case
// text.
QSet<QString> namedFavicons(Database& db, const QStringList& names)
{
    QList<QUuid> ids;
    for (const QString& name : names) {
        if (const auto id = UUIDText::parse(name); id && UUIDText::uppercase(*id) == name) {
            ids.append(*id);
        }
    }
    QSet<QString> named;
    for (qsizetype from = 0; from < ids.size(); from += idsPerStatement) {
        const SqlStatement select = History::storedIDs(ids.mid(from, idsPerStatement));
        db.forEachRow(select.sql, select.arguments, [&](const Row& row) {
            if (const auto id = UUIDText::parse(row.text(0))) {
                named.insert(UUIDText::uppercase(*id));
            }
        });
    }
    return named;
}

int removeAll(const QString& folder, const QStringList& names)
{
    int removed = 0;
    for (const QString& name : names) {
        if (QFile::remove(folder + QLatin1Char('/') + name)) {
            ++removed;
        }
    }
    if (removed > 0) {
        qCInfo(lcPersistence, "Removed %d files no history names from %s", removed, qUtf8Printable(folder));
    }
    return removed;
}

QStringList without(const QStringList& names, const QSet<QString>& named)
{
    QStringList left;
    for (const QString& name : names) {
        if (!named.contains(name)) {
            left.append(name);
        }
    }
    return left;
}

} // namespace

namespace OrphanedFiles {

int remove(Database& db, const Persistence& persistence, const FaviconFiles& favicons, const QDateTime& changedBefore)
{
    const QStringList assets = filesChangedBefore(persistence.assetsPath(), changedBefore);
    const QStringList icons = filesChangedBefore(favicons.directory(), changedBefore);
    const QSet<QString> namedAssets = assets.isEmpty() ? QSet<QString>() : AssetNames::fetch(db);
    const QSet<QString> namedIcons = namedFavicons(db, icons);
    return removeAll(persistence.assetsPath(), without(assets, namedAssets))
        + removeAll(favicons.directory(), without(icons, namedIcons));
}

} // namespace OrphanedFiles
