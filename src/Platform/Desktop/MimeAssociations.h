#pragma once

#include "Platform/Desktop/DesktopApplication.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class ApplicationsFolder;
class DesktopEntryIndex;
struct DesktopEntry;

// The applications for MIME types as the XDG folders associate them: the entries' MimeType keys and each
// applications folder's mimeinfo.cache (through the desktop entry index), and the mimeapps.list files of the
// config folders and of the applications folders (with the desktop-specific ones of $XDG_CURRENT_DESKTOP), read
// again on every question. Any thread: each question holds the desktop entry index's lock while it answers.
class MimeAssociations final {
public:
    explicit MimeAssociations(std::shared_ptr<DesktopEntryIndex> entries);
    ~MimeAssociations();
    MimeAssociations(const MimeAssociations&) = delete;
    MimeAssociations& operator=(const MimeAssociations&) = delete;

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
    struct Level;

    static QList<Level> levels(const std::vector<ApplicationsFolder>& folders);
    static const DesktopEntry* resolve(const QList<Level>& levels, const QString& fileId);
    static QStringList associatedIds(const QList<Level>& levels, const QString& mimeType);
    static std::optional<DesktopApplication> defaultFor(const QList<Level>& levels, const QString& mimeType);
    static std::optional<DesktopApplication> defaultIn(const QList<Level>& levels, const QStringList& mimeTypes);

    std::shared_ptr<DesktopEntryIndex> m_entries;
};
