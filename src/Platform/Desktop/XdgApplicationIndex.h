#pragma once

#include "Platform/Desktop/DesktopApplication.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The installed applications and their MIME associations as the XDG folders describe them: the
// desktop entries under every data folder's "applications", their mimeinfo.cache, and the mimeapps.list
// files of the config and data folders (with the desktop-specific ones of $XDG_CURRENT_DESKTOP).
// Folders are read again only when an entry in them was added, removed or changed.
class XdgApplicationIndex {
public:
    XdgApplicationIndex();
    ~XdgApplicationIndex();
    XdgApplicationIndex(const XdgApplicationIndex&) = delete;
    XdgApplicationIndex& operator=(const XdgApplicationIndex&) = delete;

    // The applications for a content whose types are given from the most specific to the least (a type,
    // then its parents): the default first, then every other associated one once, those associated with a
    // more specific type before the others. Entries that are hidden, cannot run here (Terminal, a missing
    // TryExec program, no Exec) or are not to be displayed are left out; a NoDisplay entry can still be
    // the default when a mimeapps.list names it. Empty when there is none.
    QList<DesktopApplication> applicationsFor(const QStringList& mimeTypes);

    // The default application for the types: the first installed entry that a [Default Applications] list
    // names for the most specific type and that no [Removed Associations] list at that level or above
    // removes, else that type's first associated application; then the same for each parent type.
    std::optional<DesktopApplication> defaultApplicationFor(const QStringList& mimeTypes);

private:
    struct Entry;
    struct Folder;
    struct Level;

    QList<Level> levels();
    Folder& refreshedFolder(const QString& path);
    const Entry* resolve(const QList<Level>& levels, const QString& desktopId);
    QStringList associatedIds(const QList<Level>& levels, const QString& mimeType);
    std::optional<DesktopApplication> defaultFor(const QList<Level>& levels, const QString& mimeType);

    QHash<QString, std::shared_ptr<Folder>> m_folders;
};
