#include "Platform/Desktop/MimeAssociations.h"

#include "Platform/DesktopEntries/DesktopEntryIndex.h"
#include "Platform/DesktopEntries/KeyFile.h"
#include "Platform/DesktopEntries/MimeTypeLists.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace {

using TypeLists = QHash<QString, QStringList>;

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

// Terminal programs are left out: there is no terminal to start them in, and started bare they would run unseen.
bool canStart(const DesktopEntry& entry)
{
    return entry.type == u"Application" && !entry.hidden && !entry.terminal && !entry.exec.trimmed().isEmpty()
        && programExists(entry.tryExec);
}

DesktopApplication applicationOf(const DesktopEntry& entry)
{
    return DesktopApplication{ entry.id + DesktopEntry::fileIdSuffix, entry.path, entry.localizedName(), entry.version,
        entry.icon, entry.exec };
}

QStringList currentDesktops()
{
    QStringList desktops;
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts)) {
        desktops.append(name.toLower());
    }
    return desktops;
}

} // namespace

// One place that mimeapps.list files are looked up in, with the applications folder beside them (none
// for the config folders). Desktop file ids are written as the lists write them: "org.gnome.gedit.desktop".
struct MimeAssociations::Level {
    QList<TypeLists> defaults; // desktop-specific lists first, then mimeapps.list
    TypeLists added;
    TypeLists removed;
    const ApplicationsFolder* folder = nullptr;

    static Level read(const QString& directory, const QStringList& desktops, const ApplicationsFolder* folder)
    {
        Level level;
        level.folder = folder;
        const QString defaultsGroup = QStringLiteral("Default Applications");
        for (const QString& desktop : desktops) {
            if (const auto file = KeyFile::read(directory + u'/' + desktop + QStringLiteral("-mimeapps.list"))) {
                level.defaults.append(MimeTypeLists::read(*file, defaultsGroup));
            }
        }
        // Added and removed associations count only in the plain mimeapps.list.
        if (const auto file = KeyFile::read(directory + QStringLiteral("/mimeapps.list"))) {
            level.defaults.append(MimeTypeLists::read(*file, defaultsGroup));
            level.added = MimeTypeLists::read(*file, QStringLiteral("Added Associations"));
            level.removed = MimeTypeLists::read(*file, QStringLiteral("Removed Associations"));
        }
        return level;
    }

    QStringList folderFileIds(const QString& mimeType) const
    {
        QStringList fileIds;
        for (const QString& id : folder->idsForType(mimeType)) {
            fileIds.append(id + DesktopEntry::fileIdSuffix);
        }
        return fileIds;
    }
};

// The entry of the first folder that has the id, even when that one is hidden or cannot start: an entry
// in a folder of higher precedence stands in for every other of the same id.
const DesktopEntry* MimeAssociations::resolve(const QList<Level>& levels, const QString& fileId)
{
    const QString id = DesktopEntry::idOfFileId(fileId);
    for (const Level& level : levels) {
        if (level.folder && level.folder->holds(id)) {
            return level.folder->entry(id);
        }
    }
    return nullptr;
}

// Walks the levels from the highest precedence down: added associations join unless removed above,
// removals apply to everything below, and an applications folder contributes its entries for the type
// except ids already claimed by a folder above it.
QStringList MimeAssociations::associatedIds(const QList<Level>& levels, const QString& mimeType)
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
            for (const QString& id : level.folderFileIds(mimeType)) {
                take(id);
            }
            for (const QString& id : level.folder->ids()) {
                blocked.insert(id + DesktopEntry::fileIdSuffix);
            }
        }
    }
    return ids;
}

std::optional<DesktopApplication> MimeAssociations::defaultFor(const QList<Level>& levels, const QString& mimeType)
{
    QSet<QString> removed;
    for (const Level& level : levels) {
        for (const QString& id : level.removed.value(mimeType)) {
            removed.insert(id);
        }
        for (const TypeLists& defaults : level.defaults) {
            for (const QString& id : defaults.value(mimeType)) {
                const DesktopEntry* entry = removed.contains(id) ? nullptr : resolve(levels, id);
                if (entry && canStart(*entry)) {
                    return applicationOf(*entry);
                }
            }
        }
    }
    for (const QString& id : associatedIds(levels, mimeType)) {
        const DesktopEntry* entry = resolve(levels, id);
        if (entry && canStart(*entry) && !entry->noDisplay) {
            return applicationOf(*entry);
        }
    }
    return std::nullopt;
}

std::optional<DesktopApplication> MimeAssociations::defaultIn(const QList<Level>& levels, const QStringList& mimeTypes)
{
    for (const QString& type : mimeTypes) {
        if (std::optional<DesktopApplication> found = defaultFor(levels, MimeTypeLists::canonicalType(type))) {
            return found;
        }
    }
    return std::nullopt;
}

MimeAssociations::MimeAssociations(std::shared_ptr<DesktopEntryIndex> entries)
    : m_entries(std::move(entries))
{
}

MimeAssociations::~MimeAssociations() = default;

QList<MimeAssociations::Level> MimeAssociations::levels(const std::vector<ApplicationsFolder>& folders)
{
    QList<Level> result;
    const QStringList desktops = currentDesktops();
    for (const QString& directory : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        result.append(Level::read(directory, desktops, nullptr));
    }
    for (const ApplicationsFolder& folder : folders) {
        result.append(Level::read(folder.path(), desktops, &folder));
    }
    return result;
}

std::optional<DesktopApplication> MimeAssociations::defaultApplicationFor(const QStringList& mimeTypes)
{
    return m_entries->withCheckedFolders(
        [&](const std::vector<ApplicationsFolder>& folders) { return defaultIn(levels(folders), mimeTypes); });
}

QList<DesktopApplication> MimeAssociations::applicationsFor(const QStringList& mimeTypes)
{
    return m_entries->withCheckedFolders([&](const std::vector<ApplicationsFolder>& folders) {
        const QList<Level> all = levels(folders);
        QList<DesktopApplication> applications;
        QSet<QString> seen;
        if (std::optional<DesktopApplication> found = defaultIn(all, mimeTypes)) {
            applications.append(*found);
            seen.insert(found->desktopId);
        }
        for (const QString& type : mimeTypes) {
            for (const QString& id : associatedIds(all, MimeTypeLists::canonicalType(type))) {
                const DesktopEntry* entry = seen.contains(id) ? nullptr : resolve(all, id);
                seen.insert(id);
                if (entry && canStart(*entry) && !entry->noDisplay) {
                    applications.append(applicationOf(*entry));
                }
            }
        }
        return applications;
    });
}
