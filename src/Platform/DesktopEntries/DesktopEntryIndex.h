#pragma once

#include "Platform/DesktopEntries/ApplicationsFolder.h"
#include "Platform/DesktopEntries/DesktopEntry.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// The applications' desktop entries of the XDG data folders, read once and read again folder by folder when one
// changed, so that lookups on every copy stay cheap. The workspace names windows through it and the MIME
// associations are built on it: one index, so that both see an installed, removed or edited entry alike.
// Where several folders hold an entry of the same id, the first folder wins; an entry marked Hidden, or one that
// is not an application, hides the id. Any thread: every lookup holds the index's lock while it reads and refreshes
// (the workspace asks on the main thread, the desktop's Open With look-ups on the thread pool).
class DesktopEntryIndex final {
public:
    // Searches the applications folders of XDG_DATA_HOME, then of XDG_DATA_DIRS, as they are at the first lookup.
    DesktopEntryIndex();
    // Searches the folders in the given order.
    explicit DesktopEntryIndex(const QStringList& folders);

    // The lookups below read a folder again when an entry in it was added, removed or renamed: they look at the
    // folders only, not at every file.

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

    // Calls `use` with every folder in order of precedence, with all its entry files, after reading again each
    // folder that changed or whose entries were written in place, and returns what it returns: slower than the
    // lookups above, as it looks at every file. The folders are valid only inside `use`, which runs under the
    // index's lock and must not call back into the index.
    template <typename Use> decltype(auto) withCheckedFolders(Use&& use)
    {
        const std::lock_guard lock(m_mutex);
        refresh(Check::EveryFile);
        return std::forward<Use>(use)(std::as_const(m_folders));
    }

private:
    enum class Check { Folders, EveryFile };

    void refresh(Check check);
    void index();
    void indexExecutables();
    std::optional<DesktopEntry> at(const QHash<QString, qsizetype>& map, const QString& key) const;

    std::mutex m_mutex;
    bool m_foldersKnown = false;
    std::vector<ApplicationsFolder> m_folders;
    QList<DesktopEntry> m_entries;
    QHash<QString, qsizetype> m_byId;
    QHash<QString, qsizetype> m_byIdLower;
    QHash<QString, qsizetype> m_byLastIdPartLower;
    QHash<QString, qsizetype> m_byStartupWMClass;
    bool m_executablesIndexed = false;
    QHash<QString, qsizetype> m_byExecutable;
    QHash<QString, qsizetype> m_byExecutableName;
};
