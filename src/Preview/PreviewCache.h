#pragma once

#include "Preview/PreviewContent.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <memory>

// Built history previews by history id (its upper-case UUID text), without limits, so that a window builds
// each preview once per opening. Three process-wide instances: the main window's, the paste list's, and the
// one the paste stack shares with the recent-histories panel; each window empties its own when it closes
// (the recent-histories panel leaves the shared one to the paste stack). An entry is not refreshed when its
// history changes in place. Snippet previews are not cached. Main thread only.
class PreviewCache final {
public:
    static PreviewCache& mainWindow();
    static PreviewCache& pasteList();
    static PreviewCache& pasteStack();

    PreviewCache() = default;
    PreviewCache(const PreviewCache&) = delete;
    PreviewCache& operator=(const PreviewCache&) = delete;

    std::shared_ptr<const PreviewContent> content(const QUuid& historyID) const;
    void insert(const QUuid& historyID, std::shared_ptr<const PreviewContent> content);
    // Empties the cache; a preview being built meanwhile is then not kept.
    void removeAll();

    qsizetype count() const { return m_entries.size(); }
    // Rises with every removeAll().
    quint64 generation() const { return m_generation; }

private:
    QHash<QString, std::shared_ptr<const PreviewContent>> m_entries;
    quint64 m_generation = 0;
};
