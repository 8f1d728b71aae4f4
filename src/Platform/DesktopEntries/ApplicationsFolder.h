#pragma once

#include "Platform/DesktopEntries/DesktopEntry.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QFileInfo;

// One applications folder of the XDG data folders as it was last read: every desktop entry under it by id,
// readable or not (entries in subfolders take the subfolder names as prefixes: kde4/kate.desktop is "kde4-kate";
// of two files of one id the first met in name order counts), and the times of change that tell whether it must
// be read again.
class ApplicationsFolder final {
public:
    explicit ApplicationsFolder(QString path);

    const QString& path() const { return m_path; }

    // Lists the folder and its subfolders and reads every entry in them.
    void read();

    // Never read, or the folder or a subfolder changed since (an entry added, removed or renamed), or changed so
    // shortly before the read that a further change may have kept the same time. Looks at the folders only.
    bool moved() const;

    // An entry or the folder's mimeinfo.cache was written since the read, in place or not. Looks at every file.
    bool edited() const;

    // The ids of every entry file, in the order they were met.
    const QStringList& ids() const { return m_ids; }

    // Whether the folder has a file of this id, readable or not.
    bool holds(const QString& id) const { return m_files.contains(id); }

    // The entry of this id; null when the folder has none or its file is not a desktop entry.
    const DesktopEntry* entry(const QString& id) const;

    // The ids of the entries that open a type (its canonical name): those mimeinfo.cache lists where the folder
    // has one, then those of entries written after it (of every entry without one) whose MimeType names it.
    QStringList idsForType(const QString& type) const;

private:
    // A file's time of change and size; the default stands for a missing file.
    struct Stamp {
        QDateTime changed;
        qint64 size = -1;

        static Stamp of(const QFileInfo& info);
        bool operator==(const Stamp&) const = default;
    };

    struct File {
        QString path;
        Stamp stamp;
        std::optional<DesktopEntry> entry;
    };

    void readFolder(const QString& folder, const QString& idPrefix, QSet<QString>& visited);
    QString cachePath() const;
    QHash<QString, QStringList> typesIndex() const;

    // A folder as a read saw it: its path in the file system's encoding and its time of change in nanoseconds
    // since the epoch, -1 when it was not a folder. Looked at on every lookup of an application, so without
    // the file-information and date objects a look at the folder would otherwise make.
    struct FolderStamp {
        QByteArray path;
        qint64 changed = -1;

        static qint64 changedOf(const QByteArray& path);
    };

    QString m_path;
    bool m_read = false;
    qint64 m_readTime = 0; // nanoseconds since the epoch
    std::vector<FolderStamp> m_folderStamps; // the folder and its subfolders
    QStringList m_ids;
    QHash<QString, File> m_files;
    Stamp m_cacheStamp;
    // Made on the first question about types after a read: most reads serve the workspace, which asks none.
    mutable std::optional<QHash<QString, QStringList>> m_idsByType;
};
