#include "Platform/Workspace/DesktopEntryIndex.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A folder changed this shortly before a scan may change again within the same tick of the file
// system's clock, without its time of change moving; it is looked at again on the next lookup.
constexpr qint64 unsettledMilliseconds = 1000;

QDateTime folderStamp(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() ? info.lastModified() : QDateTime();
}

QString canonicalExecutable(const QString& program)
{
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

} // namespace

DesktopEntryIndex::DesktopEntryIndex(QStringList folders)
    : m_folders(std::move(folders))
{
}

void DesktopEntryIndex::refreshIfChanged()
{
    bool changed = !m_scanned;
    for (auto it = m_folderStamps.cbegin(); !changed && it != m_folderStamps.cend(); ++it) {
        const bool unsettled = it.value().isValid() && it.value().msecsTo(m_scanTime) < unsettledMilliseconds;
        changed = unsettled || folderStamp(it.key()) != it.value();
    }
    if (changed) {
        scan();
    }
}

void DesktopEntryIndex::scan()
{
    *this = DesktopEntryIndex(m_folders);
    m_scanned = true;
    m_scanTime = QDateTime::currentDateTimeUtc();
    for (const QString& folder : std::as_const(m_folders)) {
        scanFolder(folder, QString());
    }
}

// Entries in subfolders get the subfolder in their id: applications/kde4/kate.desktop is "kde4-kate".
void DesktopEntryIndex::scanFolder(const QString& folder, const QString& idPrefix)
{
    m_folderStamps.insert(folder, folderStamp(folder));
    const QDir dir(folder);
    const QFileInfoList children = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& child : children) {
        if (child.isDir()) {
            scanFolder(child.filePath(), idPrefix + child.fileName() + QLatin1Char('-'));
        } else if (child.fileName().endsWith(QLatin1String(".desktop"))) {
            addEntry(child.filePath(), idPrefix + child.completeBaseName());
        }
    }
}

void DesktopEntryIndex::addEntry(const QString& path, const QString& id)
{
    if (m_seenIds.contains(id)) {
        return;
    }
    m_seenIds.insert(id);
    const std::optional<DesktopEntry> entry = DesktopEntry::load(path, id);
    if (!entry || entry->hidden || entry->type != QLatin1String("Application")) {
        return;
    }
    const qsizetype index = m_entries.size();
    m_entries.append(*entry);
    m_byId.insert(id, index);
    m_byIdLower.insert(id.toLower(), index);
    m_byLastIdPartLower.insert(id.section(QLatin1Char('.'), -1).toLower(), index);
    if (!entry->startupWMClass.isEmpty()) {
        m_byStartupWMClass.insert(entry->startupWMClass, index);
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
        if (!canonical.isEmpty() && !m_byExecutable.contains(canonical)) {
            m_byExecutable.insert(canonical, index);
        }
        const QString fileName = QFileInfo(program).fileName();
        if (!m_byExecutableName.contains(fileName)) {
            m_byExecutableName.insert(fileName, index);
        }
    }
}

std::optional<DesktopEntry> DesktopEntryIndex::at(const QHash<QString, qsizetype>& map, const QString& key) const
{
    const auto found = map.constFind(key);
    if (key.isEmpty() || found == map.constEnd()) {
        return std::nullopt;
    }
    return m_entries.at(*found);
}

std::optional<DesktopEntry> DesktopEntryIndex::entry(const QString& id)
{
    refreshIfChanged();
    return at(m_byId, id);
}

std::optional<DesktopEntry> DesktopEntryIndex::entryForWindowClass(const QString& instance, const QString& className)
{
    refreshIfChanged();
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
    refreshIfChanged();
    indexExecutables();
    if (std::optional<DesktopEntry> found = at(m_byExecutable, QFileInfo(executablePath).canonicalFilePath())) {
        return found;
    }
    return at(m_byExecutableName, QFileInfo(executablePath).fileName());
}

QList<DesktopEntry> DesktopEntryIndex::entries()
{
    refreshIfChanged();
    return m_entries;
}
