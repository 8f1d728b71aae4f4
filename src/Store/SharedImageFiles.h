#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <mutex>
#include <optional>

// The PNG files written to share image histories, in a folder that holds nothing else (the program's is
// ~/.cache/Quorvane/Shared Images): one folder per history, named by its id as upper-case UUID text, holding
// "Image.png". A mail program reads the file some time after the share handed it over, so a file stays while its
// history exists and this run lasts; sharing the history again replaces it.
//
// What goes is only what a share wrote. The files this run wrote are recorded, and a history's deletion removes
// its recorded file and nothing else; the files an earlier run wrote go at the next start, where only the shape a
// share writes is removed (the image, or a write of it that never finished, inside a real folder named by a
// UUID text, then that folder once empty). A link is never followed, so nothing outside the folder is removed.
// Touches files: not on the interface thread; any thread.
class SharedImageFiles {
public:
    explicit SharedImageFiles(const QString& directory);
    SharedImageFiles(const SharedImageFiles&) = delete;
    SharedImageFiles& operator=(const SharedImageFiles&) = delete;

    QString directory() const { return m_directory; }

    // Writes the history's PNG, replacing the one an earlier share of it wrote, records it and gives its file.
    // None, with the reason logged, when it cannot be written.
    std::optional<QUrl> write(const QUuid& historyID, const QByteArray& png) const;

    // Removes the files this run wrote for these histories, then their folders once empty; histories without
    // one are passed over.
    void removeForHistories(const QList<QUuid>& historyIDs) const;

    // Removes what shares of an earlier run left: the histories' folders last changed before `changedBefore`.
    // Gives how many folders went.
    int removeLeftovers(const QDateTime& changedBefore) const;

private:
    QString folderOf(const QUuid& historyID) const;

    QString m_directory;
    // The folders this run wrote an image in, by history. Writing and removing a file change the record with it,
    // under the lock, so the record says what is on disk; the store's callers hold the files as const.
    mutable std::mutex m_mutex;
    mutable QHash<QUuid, QString> m_written;
};
