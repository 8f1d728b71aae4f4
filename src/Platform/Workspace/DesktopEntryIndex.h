#pragma once

#include "Platform/Workspace/DesktopEntry.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

// The applications' desktop entries of the XDG data folders, read once and read again only when one of
// the folders changed (a file added, removed or renamed), so that lookups on every copy stay cheap.
// Where several folders hold an entry of the same id, the first folder wins; an entry marked Hidden, or
// one that is not an application, hides the id.
class DesktopEntryIndex final {
public:
    // Searches the folders in the given order (by default XDG_DATA_HOME's, then XDG_DATA_DIRS').
    explicit DesktopEntryIndex(
        QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));

    // The application with this desktop file id ("org.gnome.gedit", without ".desktop"); none when there
    // is none.
    std::optional<DesktopEntry> entry(const QString& id);

    // The application a window of this WM_CLASS belongs to: its StartupWMClass, else its desktop file id
    // (or the id's last dotted part: "org.gnome.gedit" for "Gedit"), compared without regard to case.
    std::optional<DesktopEntry> entryForWindowClass(const QString& instance, const QString& className);

    // The application whose Exec starts this executable (compared after resolving links and the PATH),
    // else whose Exec program has the same file name.
    std::optional<DesktopEntry> entryForExecutable(const QString& executablePath);

    // Every application, in folder order.
    QList<DesktopEntry> entries();

private:
    void refreshIfChanged();
    void scan();
    void scanFolder(const QString& folder, const QString& idPrefix);
    void addEntry(const QString& path, const QString& id);
    void indexExecutables();
    std::optional<DesktopEntry> at(const QHash<QString, qsizetype>& map, const QString& key) const;

    QStringList m_folders;
    QHash<QString, QDateTime> m_folderStamps; // every folder looked at, with its time of change
    bool m_scanned = false;
    QDateTime m_scanTime;
    QList<DesktopEntry> m_entries;
    QSet<QString> m_seenIds; // every id met, applications or not: the first folder's file decides
    QHash<QString, qsizetype> m_byId;
    QHash<QString, qsizetype> m_byIdLower;
    QHash<QString, qsizetype> m_byLastIdPartLower;
    QHash<QString, qsizetype> m_byStartupWMClass;
    bool m_executablesIndexed = false;
    QHash<QString, qsizetype> m_byExecutable;
    QHash<QString, qsizetype> m_byExecutableName;
};
