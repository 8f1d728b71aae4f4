#include "Store/History/SharedImageFiles.h"

#include "Core/AppPaths.h"
#include "Core/Logging.h"
#include "Core/SavedFile.h"
#include "Store/UUIDText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

bool isHistoryName(const QString& name)
{
    const std::optional<QUuid> id = UUIDText::parse(name);
    return id && UUIDText::uppercase(*id) == name;
}

// A history's folder, or a link or file someone put in its place, which is removed as itself.
bool removeEntry(const QFileInfo& entry)
{
    if (entry.isDir() && !entry.isSymLink()) {
        return QDir(entry.filePath()).removeRecursively();
    }
    return QFile::remove(entry.filePath());
}

// The entries of the folder that are named like a history's folder.
QFileInfoList historyEntries()
{
    QFileInfoList entries;
    const QFileInfoList all = QDir(AppPaths::sharedImagesDirectory())
                                  .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : all) {
        if (isHistoryName(entry.fileName())) {
            entries.append(entry);
        }
    }
    return entries;
}

} // namespace

namespace SharedImageFiles {

std::optional<QUrl> write(const QUuid& historyID, const QByteArray& png)
{
    const QString folder = AppPaths::sharedImagesDirectory() + u'/' + UUIDText::uppercase(historyID);
    const QString path = folder + QStringLiteral("/Image.png");
    std::optional<QString> failure = makeFolder(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!failure) {
        failure = saveFileWhole(path, png, QFile::ReadOwner | QFile::WriteOwner);
    }
    if (failure) {
        qCWarning(lcPersistence, "Cannot write %s to share it: %s", qUtf8Printable(path), qUtf8Printable(*failure));
        return std::nullopt;
    }
    return QUrl::fromLocalFile(path);
}

void removeForHistories(const QStringList& historyNames)
{
    if (historyNames.isEmpty()) {
        return;
    }
    // Few histories were ever shared: one look at the folder rather than one per deleted history.
    const QFileInfoList entries = historyEntries();
    if (entries.isEmpty()) {
        return;
    }
    const QSet<QString> deleted(historyNames.begin(), historyNames.end());
    for (const QFileInfo& entry : entries) {
        if (deleted.contains(entry.fileName())) {
            removeEntry(entry);
        }
    }
}

int removeChangedBefore(const QDateTime& changedBefore)
{
    int removed = 0;
    for (const QFileInfo& entry : historyEntries()) {
        if (entry.lastModified() < changedBefore && removeEntry(entry)) {
            ++removed;
        }
    }
    if (removed > 0) {
        qCInfo(lcPersistence, "Removed the shared images of %d histories from an earlier run", removed);
    }
    return removed;
}

} // namespace SharedImageFiles
