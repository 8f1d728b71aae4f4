#include "Platform/DesktopEntries/ApplicationsFolder.h"

#include "Platform/DesktopEntries/KeyFile.h"
#include "Platform/DesktopEntries/MimeTypeLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <time.h>

namespace {

// A folder changed this shortly before a read may change again within the same tick of the file system's
// clock, without its time of change moving; it is read again on the next question.
constexpr qint64 unsettledNanoseconds = 1'000'000'000;

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

void appendOnce(QStringList& list, const QString& item)
{
    if (!list.contains(item)) {
        list.append(item);
    }
}

} // namespace

ApplicationsFolder::Stamp ApplicationsFolder::Stamp::of(const QFileInfo& info)
{
    return info.exists() ? Stamp{ info.lastModified(), info.size() } : Stamp{};
}

qint64 ApplicationsFolder::FolderStamp::changedOf(const QByteArray& path)
{
    struct stat status { };
    if (::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return -1;
    }
    return nanoseconds(status.st_mtim);
}

ApplicationsFolder::ApplicationsFolder(QString path)
    : m_path(std::move(path))
{
}

void ApplicationsFolder::read()
{
    m_read = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    m_readTime = nanoseconds(now);
    m_folderStamps.clear();
    m_ids.clear();
    m_files.clear();
    m_idsByType.reset();
    QSet<QString> visited;
    readFolder(m_path, QString(), visited);
    m_cacheStamp = Stamp::of(QFileInfo(cachePath()));
}

// Subfolders reached through links are read too, each real folder once.
void ApplicationsFolder::readFolder(const QString& folder, const QString& idPrefix, QSet<QString>& visited)
{
    const QByteArray encoded = QFile::encodeName(folder);
    m_folderStamps.push_back({ encoded, FolderStamp::changedOf(encoded) });
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical)) {
        return;
    }
    visited.insert(canonical);
    const QFileInfoList children
        = QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& child : children) {
        if (child.isDir()) {
            readFolder(child.filePath(), idPrefix + child.fileName() + u'-', visited);
            continue;
        }
        const QString id = idPrefix + child.completeBaseName();
        if (!child.fileName().endsWith(DesktopEntry::fileIdSuffix) || m_files.contains(id)) {
            continue;
        }
        m_ids.append(id);
        m_files.insert(id, File{ child.filePath(), Stamp::of(child), DesktopEntry::load(child.filePath(), id) });
    }
}

bool ApplicationsFolder::moved() const
{
    if (!m_read) {
        return true;
    }
    for (const FolderStamp& folder : m_folderStamps) {
        const qint64 age = folder.changed >= 0 ? m_readTime - folder.changed : -1;
        if ((age >= 0 && age < unsettledNanoseconds) || FolderStamp::changedOf(folder.path) != folder.changed) {
            return true;
        }
    }
    return false;
}

bool ApplicationsFolder::edited() const
{
    for (const File& file : m_files) {
        if (Stamp::of(QFileInfo(file.path)) != file.stamp) {
            return true;
        }
    }
    return Stamp::of(QFileInfo(cachePath())) != m_cacheStamp;
}

const DesktopEntry* ApplicationsFolder::entry(const QString& id) const
{
    const auto found = m_files.constFind(id);
    return found != m_files.constEnd() && found->entry ? &*found->entry : nullptr;
}

QStringList ApplicationsFolder::idsForType(const QString& type) const
{
    if (!m_idsByType) {
        m_idsByType = typesIndex();
    }
    return m_idsByType->value(type);
}

QString ApplicationsFolder::cachePath() const
{
    return m_path + QStringLiteral("/mimeinfo.cache");
}

QHash<QString, QStringList> ApplicationsFolder::typesIndex() const
{
    QHash<QString, QStringList> idsByType;
    QDateTime cacheTime;
    if (const std::optional<KeyFile> cache
        = m_cacheStamp.changed.isValid() ? KeyFile::read(cachePath()) : std::nullopt) {
        cacheTime = m_cacheStamp.changed;
        const QHash<QString, QStringList> lists = MimeTypeLists::read(*cache, QStringLiteral("MIME Cache"));
        for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
            for (const QString& fileId : it.value()) {
                if (const QString id = DesktopEntry::idOfFileId(fileId); holds(id)) {
                    appendOnce(idsByType[it.key()], id);
                }
            }
        }
    }
    QStringList ids = m_ids;
    ids.sort();
    for (const QString& id : std::as_const(ids)) {
        const File& file = *m_files.constFind(id);
        if ((cacheTime.isValid() && file.stamp.changed < cacheTime) || !file.entry) {
            continue;
        }
        for (const QString& type : file.entry->mimeTypes) {
            appendOnce(idsByType[MimeTypeLists::canonicalType(type)], id);
        }
    }
    return idsByType;
}
