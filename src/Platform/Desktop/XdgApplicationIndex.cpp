#include "Platform/Desktop/XdgApplicationIndex.h"

#include "Platform/Workspace/DesktopEntry.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>

namespace {

const QString desktopEntryGroup = QStringLiteral("Desktop Entry");
const QString mimeCacheFile = QStringLiteral("mimeinfo.cache");

// Undoes the key-file escapes (\s \n \t \r \\, and \; inside lists). A list value splits on the
// unescaped semicolons and drops empty items.
QStringList unescapedItems(QStringView value, bool isList)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            switch (next.unicode()) {
            case u's':
                current += u' ';
                break;
            case u'n':
                current += u'\n';
                break;
            case u't':
                current += u'\t';
                break;
            case u'r':
                current += u'\r';
                break;
            case u'\\':
                current += u'\\';
                break;
            case u';':
                current += isList ? QStringLiteral(";") : QStringLiteral("\\;");
                break;
            default:
                current += c;
                current += next;
                break;
            }
        } else if (isList && c == u';') {
            if (!current.isEmpty()) {
                items.append(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    if (!isList || !current.isEmpty()) {
        items.append(current);
    }
    return items;
}

// The groups of a key file: mimeapps.list, mimeinfo.cache, and the few keys of a desktop entry that
// DesktopEntry does not keep. The first of repeated keys wins.
class KeyFileGroups {
public:
    static std::optional<KeyFileGroups> read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        KeyFileGroups parsed;
        QString group;
        for (const QByteArray& rawLine : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(rawLine).trimmed();
            if (line.isEmpty() || line.startsWith(u'#')) {
                continue;
            }
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                group = line.mid(1, line.size() - 2);
                continue;
            }
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0) {
                QHash<QString, QString>& keys = parsed.m_groups[group];
                const QString key = line.left(equals).trimmed();
                if (!keys.contains(key)) {
                    keys.insert(key, line.mid(equals + 1).trimmed());
                }
            }
        }
        return parsed;
    }

    QHash<QString, QString> group(const QString& name) const { return m_groups.value(name); }

    QString string(const QString& group, const QString& key) const
    {
        return unescapedItems(m_groups.value(group).value(key), false).value(0);
    }

    bool boolean(const QString& group, const QString& key) const { return m_groups.value(group).value(key) == u"true"; }

private:
    QHash<QString, QHash<QString, QString>> m_groups;
};

// MIME type names as the MIME database spells them, so that aliases and case differences still match.
QString canonicalType(const QString& name)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(name.trimmed());
    return type.isValid() ? type.name() : name.trimmed().toLower();
}

// Type -> desktop ids of one group of a mimeapps.list or mimeinfo.cache.
QHash<QString, QStringList> typeLists(const KeyFileGroups& file, const QString& group)
{
    QHash<QString, QStringList> lists;
    const QHash<QString, QString> keys = file.group(group);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        lists[canonicalType(it.key())].append(unescapedItems(it.value(), true));
    }
    return lists;
}

bool programExists(const QString& program)
{
    if (program.isEmpty()) {
        return true;
    }
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

void appendOnce(QStringList& list, const QString& item)
{
    if (!list.contains(item)) {
        list.append(item);
    }
}

QStringList currentDesktops()
{
    QStringList desktops;
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts)) {
        desktops.append(name.toLower());
    }
    return desktops;
}

// The desktop entries under an applications folder (id -> path, with the times they were changed) and a
// fingerprint of everything that is read from the folder.
struct Listing {
    QHash<QString, QString> files;
    QHash<QString, QDateTime> changed;
    QByteArray signature;
};

Listing listFolder(const QString& path)
{
    Listing listing;
    QStringList fingerprint;
    const QDir folder(path);
    QDirIterator it(path, { QStringLiteral("*.desktop"), mimeCacheFile }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString relative = folder.relativeFilePath(info.filePath());
        fingerprint.append(relative + u'\t' + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'\t'
            + QString::number(info.size()));
        if (relative.endsWith(QLatin1String(".desktop"))) {
            // Entries in subfolders take the folder names as prefixes: kde/foo.desktop is kde-foo.desktop.
            const QString id = QString(relative).replace(u'/', u'-');
            if (!listing.files.contains(id) || relative < folder.relativeFilePath(listing.files.value(id))) {
                listing.files.insert(id, info.filePath());
                listing.changed.insert(id, info.lastModified());
            }
        }
    }
    fingerprint.sort();
    listing.signature = fingerprint.join(u'\n').toUtf8();
    return listing;
}

} // namespace

struct XdgApplicationIndex::Entry {
    DesktopApplication application;
    QStringList mimeTypes;
    bool usable = false; // an application that can be started here
    bool noDisplay = false;

    static std::optional<Entry> read(const QString& desktopId, const QString& path)
    {
        const std::optional<DesktopEntry> desktopEntry = DesktopEntry::load(path, desktopId);
        const std::optional<KeyFileGroups> file = KeyFileGroups::read(path);
        if (!desktopEntry || !file) {
            return std::nullopt;
        }
        const QString& group = desktopEntryGroup;
        Entry entry;
        entry.application = DesktopApplication{ desktopId, path, desktopEntry->localizedName(),
            file->string(group, QStringLiteral("X-AppVersion")), desktopEntry->icon, desktopEntry->exec };
        for (const QString& type : desktopEntry->mimeTypes) {
            appendOnce(entry.mimeTypes, canonicalType(type));
        }
        // Terminal programs are left out: there is no terminal to start them in, and started bare they
        // would run unseen.
        entry.usable = desktopEntry->type == u"Application" && !desktopEntry->hidden
            && !file->boolean(group, QStringLiteral("Terminal")) && !desktopEntry->exec.trimmed().isEmpty()
            && programExists(file->string(group, QStringLiteral("TryExec")));
        entry.noDisplay = desktopEntry->noDisplay;
        return entry;
    }
};

struct XdgApplicationIndex::Folder {
    QByteArray signature;
    bool scanned = false;
    QHash<QString, QString> files; // desktop id -> entry path
    QHash<QString, QStringList> idsByType;
    QHash<QString, std::optional<Entry>> entries; // read on first use

    const Entry* entry(const QString& desktopId)
    {
        auto it = entries.find(desktopId);
        if (it == entries.end()) {
            if (!files.contains(desktopId)) {
                return nullptr;
            }
            it = entries.insert(desktopId, Entry::read(desktopId, files.value(desktopId)));
        }
        return it->has_value() ? &it->value() : nullptr;
    }

    // The types come from mimeinfo.cache where there is one; entries changed after it was written, or all
    // entries when there is none, are read for their MimeType themselves.
    void rebuild(const QString& path, Listing listing)
    {
        signature = listing.signature;
        files = std::move(listing.files);
        entries.clear();
        idsByType.clear();
        QDateTime cacheTime;
        const QString cachePath = path + u'/' + mimeCacheFile;
        if (const std::optional<KeyFileGroups> cache = KeyFileGroups::read(cachePath)) {
            cacheTime = QFileInfo(cachePath).lastModified();
            const QHash<QString, QStringList> lists = typeLists(*cache, QStringLiteral("MIME Cache"));
            for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
                for (const QString& id : it.value()) {
                    if (files.contains(id)) {
                        appendOnce(idsByType[it.key()], id);
                    }
                }
            }
        }
        QStringList ids = files.keys();
        ids.sort();
        for (const QString& id : ids) {
            if (cacheTime.isValid() && listing.changed.value(id) < cacheTime) {
                continue;
            }
            if (const Entry* read = entry(id)) {
                for (const QString& type : read->mimeTypes) {
                    appendOnce(idsByType[type], id);
                }
            }
        }
        scanned = true;
    }
};

// One place that mimeapps.list files are looked up in, with the applications folder beside them (none
// for the config folders).
struct XdgApplicationIndex::Level {
    QList<QHash<QString, QStringList>> defaults; // desktop-specific lists first, then mimeapps.list
    QHash<QString, QStringList> added;
    QHash<QString, QStringList> removed;
    Folder* folder = nullptr;

    static Level read(const QString& directory, const QStringList& desktops, Folder* folder)
    {
        Level level;
        level.folder = folder;
        const QString defaultsGroup = QStringLiteral("Default Applications");
        for (const QString& desktop : desktops) {
            if (const auto file = KeyFileGroups::read(directory + u'/' + desktop + QStringLiteral("-mimeapps.list"))) {
                level.defaults.append(typeLists(*file, defaultsGroup));
            }
        }
        // Added and removed associations count only in the plain mimeapps.list.
        if (const auto file = KeyFileGroups::read(directory + QStringLiteral("/mimeapps.list"))) {
            level.defaults.append(typeLists(*file, defaultsGroup));
            level.added = typeLists(*file, QStringLiteral("Added Associations"));
            level.removed = typeLists(*file, QStringLiteral("Removed Associations"));
        }
        return level;
    }
};

XdgApplicationIndex::XdgApplicationIndex() = default;
XdgApplicationIndex::~XdgApplicationIndex() = default;

QList<XdgApplicationIndex::Level> XdgApplicationIndex::levels()
{
    QList<Level> result;
    const QStringList desktops = currentDesktops();
    for (const QString& directory : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        result.append(Level::read(directory, desktops, nullptr));
    }
    for (const QString& directory : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString applications = directory + QStringLiteral("/applications");
        result.append(Level::read(applications, desktops, &refreshedFolder(applications)));
    }
    return result;
}

XdgApplicationIndex::Folder& XdgApplicationIndex::refreshedFolder(const QString& path)
{
    std::shared_ptr<Folder>& folder = m_folders[path];
    if (!folder) {
        folder = std::make_shared<Folder>();
    }
    Listing listing = listFolder(path);
    if (!folder->scanned || listing.signature != folder->signature) {
        folder->rebuild(path, std::move(listing));
    }
    return *folder;
}

// The entry of the first folder that has the id, even when that one is hidden or unusable: an entry
// in a folder of higher precedence stands in for every other of the same id.
const XdgApplicationIndex::Entry* XdgApplicationIndex::resolve(const QList<Level>& levels, const QString& desktopId)
{
    for (const Level& level : levels) {
        if (level.folder && level.folder->files.contains(desktopId)) {
            return level.folder->entry(desktopId);
        }
    }
    return nullptr;
}

// Walks the levels from the highest precedence down: added associations join unless removed above,
// removals apply to everything below, and an applications folder contributes its entries for the type
// except ids already claimed by a folder above it.
QStringList XdgApplicationIndex::associatedIds(const QList<Level>& levels, const QString& mimeType)
{
    QStringList ids;
    QSet<QString> blocked;
    const auto take = [&](const QString& id) {
        if (!blocked.contains(id) && !ids.contains(id)) {
            ids.append(id);
        }
    };
    for (const Level& level : levels) {
        for (const QString& id : level.added.value(mimeType)) {
            take(id);
        }
        for (const QString& id : level.removed.value(mimeType)) {
            blocked.insert(id);
        }
        if (level.folder) {
            for (const QString& id : level.folder->idsByType.value(mimeType)) {
                take(id);
            }
            for (auto it = level.folder->files.cbegin(); it != level.folder->files.cend(); ++it) {
                blocked.insert(it.key());
            }
        }
    }
    return ids;
}

std::optional<DesktopApplication> XdgApplicationIndex::defaultFor(const QList<Level>& levels, const QString& mimeType)
{
    QSet<QString> removed;
    for (const Level& level : levels) {
        for (const QString& id : level.removed.value(mimeType)) {
            removed.insert(id);
        }
        for (const QHash<QString, QStringList>& defaults : level.defaults) {
            for (const QString& id : defaults.value(mimeType)) {
                const Entry* entry = removed.contains(id) ? nullptr : resolve(levels, id);
                if (entry && entry->usable) {
                    return entry->application;
                }
            }
        }
    }
    for (const QString& id : associatedIds(levels, mimeType)) {
        const Entry* entry = resolve(levels, id);
        if (entry && entry->usable && !entry->noDisplay) {
            return entry->application;
        }
    }
    return std::nullopt;
}

std::optional<DesktopApplication> XdgApplicationIndex::defaultApplicationFor(const QStringList& mimeTypes)
{
    const QList<Level> all = levels();
    for (const QString& type : mimeTypes) {
        if (std::optional<DesktopApplication> found = defaultFor(all, canonicalType(type))) {
            return found;
        }
    }
    return std::nullopt;
}

QList<DesktopApplication> XdgApplicationIndex::applicationsFor(const QStringList& mimeTypes)
{
    const QList<Level> all = levels();
    QList<DesktopApplication> applications;
    QSet<QString> seen;
    for (const QString& type : mimeTypes) {
        if (std::optional<DesktopApplication> found = defaultFor(all, canonicalType(type))) {
            applications.append(*found);
            seen.insert(found->desktopId);
            break;
        }
    }
    for (const QString& type : mimeTypes) {
        for (const QString& id : associatedIds(all, canonicalType(type))) {
            const Entry* entry = seen.contains(id) ? nullptr : resolve(all, id);
            seen.insert(id);
            if (entry && entry->usable && !entry->noDisplay) {
                applications.append(entry->application);
            }
        }
    }
    return applications;
}
