/*
 * Keeps one list of application entries read from the applications folders, plus hash maps from
 * lookup keys to positions in that list. Every public lookup takes the mutex and calls refresh. On
 * first use refresh fills the folder list, then reads again each folder that moved (or, for
 * EveryFile, was edited), and rebuilds the list and maps through index only when some folder was
 * read. The executable maps are built later, by indexExecutables on the first executable lookup
 * after each rebuild, because resolving every Exec program costs more than the other keys.
 */
#include "Platform/DesktopEntries/DesktopEntryIndex.h"

#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace {

// A program with a slash is taken as a path, a bare name is searched in PATH; canonicalFilePath
// resolves links and gives empty for a missing file, so an unresolvable program gets no
// m_byExecutable key.
QString canonicalExecutable(const QString& program)
{
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

} // namespace

DesktopEntryIndex::DesktopEntryIndex() = default;

DesktopEntryIndex::DesktopEntryIndex(const QStringList& folders)
    : m_foldersKnown(true)
{
    for (const QString& folder : folders) {
        m_folders.emplace_back(folder);
    }
}

void DesktopEntryIndex::refresh(Check check)
{
    if (!m_foldersKnown) {
        m_foldersKnown = true;
        // The order of standardLocations becomes the order of precedence used by index.
        for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
            m_folders.emplace_back(folder);
        }
    }
    bool changed = false;
    for (ApplicationsFolder& folder : m_folders) {
        if (folder.moved() || (check == Check::EveryFile && folder.edited())) {
            folder.read();
            changed = true;
        }
    }
    // When no folder was read, the list and maps stay as they were.
    if (changed) {
        index();
    }
}

// Every id is decided by the first folder that has a file of it, whatever that file holds.
void DesktopEntryIndex::index()
{
    m_entries.clear();
    for (QHash<QString, qsizetype>* map :
        { &m_byId, &m_byIdLower, &m_byLastIdPartLower, &m_byStartupWMClass, &m_byExecutable, &m_byExecutableName }) {
        map->clear();
    }
    // Positions change on every rebuild, so the executable maps must be built again before their
    // next use.
    m_executablesIndexed = false;
    QSet<QString> seenIds;
    for (const ApplicationsFolder& folder : m_folders) {
        for (const QString& id : folder.ids()) {
            // The id is marked seen even when its entry is hidden, unreadable or not an
            // Application, so a later folder cannot bring it back.
            if (seenIds.contains(id)) {
                continue;
            }
            seenIds.insert(id);
            const DesktopEntry* entry = folder.entry(id);
            if (!entry || entry->hidden || entry->type != QLatin1String("Application")) {
                continue;
            }
            const qsizetype index = m_entries.size();
            m_entries.append(*entry);
            m_byId.insert(id, index);
            // QHash::insert replaces: when two ids share a lower-case form, a last part or a
            // StartupWMClass, the one indexed later wins. "org.gnome.gedit" gives last part
            // "gedit"; an id without a dot gives itself.
            m_byIdLower.insert(id.toLower(), index);
            m_byLastIdPartLower.insert(id.section(QLatin1Char('.'), -1).toLower(), index);
            if (!entry->startupWMClass.isEmpty()) {
                m_byStartupWMClass.insert(entry->startupWMClass, index);
            }
        }
    }
}

void DesktopEntryIndex::indexExecutables()
{
    if (m_executablesIndexed) {
        return;
    }
    m_executablesIndexed = true;
    for (qsizetype index = 0; index < m_entries.size(); ++index) {
        const QString program = m_entries.at(index).execProgram();
        if (program.isEmpty()) {
            continue;
        }
        const QString canonical = canonicalExecutable(program);
        // The contains checks keep the first entry in folder order for each executable, unlike the
        // maps built by index.
        if (!canonical.isEmpty() && !m_byExecutable.contains(canonical)) {
            m_byExecutable.insert(canonical, index);
        }
        // "/usr/bin/gedit" and "gedit" both give "gedit".
        const QString fileName = QFileInfo(program).fileName();
        if (!m_byExecutableName.contains(fileName)) {
            m_byExecutableName.insert(fileName, index);
        }
    }
}

std::optional<DesktopEntry> DesktopEntryIndex::at(const QHash<QString, qsizetype>& map, const QString& key) const
{
    const auto found = map.constFind(key);
    // An empty key never matches, even where a map holds one (an id ending in "." has an empty
    // last part).
    if (key.isEmpty() || found == map.constEnd()) {
        return std::nullopt;
    }
    // The entry is copied out, so callers keep it after the lock is released and the list is
    // rebuilt.
    return m_entries.at(*found);
}

std::optional<DesktopEntry> DesktopEntryIndex::entry(const QString& id)
{
    const std::lock_guard lock(m_mutex);
    refresh(Check::Folders);
    return at(m_byId, id);
}

std::optional<DesktopEntry> DesktopEntryIndex::entryForWindowClass(const QString& instance, const QString& className)
{
    const std::lock_guard lock(m_mutex);
    refresh(Check::Folders);
    // Exact StartupWMClass comes first, then case-free id, then case-free last id part; the class
    // name is tried before the instance at each step. Instance "gedit", class "Gedit" finds
    // "org.gnome.gedit" on the last step.
    const QList<std::pair<const QHash<QString, qsizetype>*, QString>> lookups{
        { &m_byStartupWMClass, className },
        { &m_byStartupWMClass, instance },
        { &m_byIdLower, className.toLower() },
        { &m_byIdLower, instance.toLower() },
        { &m_byLastIdPartLower, className.toLower() },
        { &m_byLastIdPartLower, instance.toLower() },
    };
    for (const auto& [map, key] : lookups) {
        if (std::optional<DesktopEntry> found = at(*map, key)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntryIndex::entryForExecutable(const QString& executablePath)
{
    const std::lock_guard lock(m_mutex);
    refresh(Check::Folders);
    indexExecutables();
    // A path that does not exist has an empty canonical path, which at rejects, so the lookup
    // falls back to the file name.
    if (std::optional<DesktopEntry> found = at(m_byExecutable, QFileInfo(executablePath).canonicalFilePath())) {
        return found;
    }
    return at(m_byExecutableName, QFileInfo(executablePath).fileName());
}

QList<DesktopEntry> DesktopEntryIndex::entries()
{
    const std::lock_guard lock(m_mutex);
    refresh(Check::Folders);
    return m_entries;
}
