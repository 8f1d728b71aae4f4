#include "Platform/Workspace/Workspace.h"

#include <algorithm>

void Workspace::watchActiveWindow(QObject* context, ActiveWindowChanged changed)
{
    const bool first = m_activeWindowWatchers.empty();
    m_activeWindowWatchers.push_back({ context, std::move(changed) });
    if (first) {
        startFollowingActiveWindow();
    }
}

void Workspace::reportActiveWindow(std::optional<WindowID> window)
{
    std::erase_if(m_activeWindowWatchers, [](const ActiveWindowWatcher& watcher) { return !watcher.context; });
    // A watcher may add another while it is told.
    const std::vector<ActiveWindowWatcher> watchers = m_activeWindowWatchers;
    for (const ActiveWindowWatcher& watcher : watchers) {
        if (watcher.context) {
            watcher.changed(window);
        }
    }
}
