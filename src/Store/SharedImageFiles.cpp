#include "Store/SharedImageFiles.h"

#include "Core/Logging.h"
#include "Core/SavedFile.h"
#include "Store/UUIDText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString imageName = QStringLiteral("Image.png");

bool isHistoryName(const QString& name)
{
    const std::optional<QUuid> id = UUIDText::parse(name);
    return id && UUIDText::uppercase(*id) == name;
}

// A folder of the share's own: a real folder, not a link that would lead out of the shared images' folder.
bool isOwnFolder(const QFileInfo& folder)
{
    return folder.isDir() && !folder.isSymLink();
}

// Removes the image a share wrote in `folder` (a link in its place goes as itself), then the folder when nothing
// else is in it. Gives whether the folder went.
bool removeImageFolder(const QString& folder, bool withUnfinishedWrites)
{
    QDir dir(folder);
    QFile::remove(dir.filePath(imageName));
    if (withUnfinishedWrites) {
        // A crash during the write leaves its temporary file, "Image.png." and a random suffix, beside it.
        const QStringList unfinished = dir.entryList(
            { imageName + QStringLiteral(".*") }, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : unfinished) {
            QFile::remove(dir.filePath(name));
        }
    }
    return QDir(QFileInfo(folder).path()).rmdir(QFileInfo(folder).fileName());
}

} // namespace

SharedImageFiles::SharedImageFiles(const QString& directory)
    : m_directory(directory)
{
}

QString SharedImageFiles::folderOf(const QUuid& historyID) const
{
    return m_directory + u'/' + UUIDText::uppercase(historyID);
}

std::optional<QUrl> SharedImageFiles::write(const QUuid& historyID, const QByteArray& png) const
{
    const QString folder = folderOf(historyID);
    const QString path = folder + u'/' + imageName;
    const std::scoped_lock lock(m_mutex);
    // A link put in the folder's place is not followed, neither to write nor to change permissions.
    std::optional<QString> failure;
    if (QFileInfo(folder).isSymLink()) {
        failure = QStringLiteral("a link stands in the place of its folder");
    } else {
        failure = makeFolder(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!failure) {
        failure = saveFileWhole(path, png, QFile::ReadOwner | QFile::WriteOwner);
    }
    if (failure) {
        qCWarning(lcPersistence, "Cannot write %s to share it: %s", qUtf8Printable(path), qUtf8Printable(*failure));
        return std::nullopt;
    }
    m_written.insert(historyID, folder);
    return QUrl::fromLocalFile(path);
}

void SharedImageFiles::removeForHistories(const QList<QUuid>& historyIDs) const
{
    const std::scoped_lock lock(m_mutex);
    if (m_written.isEmpty()) {
        return;
    }
    for (const QUuid& id : historyIDs) {
        const auto written = m_written.constFind(id);
        if (written == m_written.cend()) {
            continue;
        }
        // Someone may have put a link in the folder's place since: what it leads to is not the share's.
        if (isOwnFolder(QFileInfo(*written))) {
            removeImageFolder(*written, false);
        }
        m_written.erase(written);
    }
}

int SharedImageFiles::removeLeftovers(const QDateTime& changedBefore) const
{
    const std::scoped_lock lock(m_mutex);
    int removed = 0;
    const QFileInfoList entries
        = QDir(m_directory).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (isHistoryName(entry.fileName()) && isOwnFolder(entry) && entry.lastModified() < changedBefore
            && removeImageFolder(entry.filePath(), true)) {
            ++removed;
        }
    }
    if (removed > 0) {
        qCInfo(lcPersistence, "Removed the shared images of %d histories from an earlier run", removed);
    }
    return removed;
}
