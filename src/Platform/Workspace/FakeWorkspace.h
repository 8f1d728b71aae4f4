#pragma once

#include "Platform/DesktopEntries/DesktopEntry.h"
#include "Platform/Workspace/Workspace.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <mutex>

class QThread;

// A workspace for tests: the front application, the running ones and the installed ones are whatever
// the test says; every question asked is recorded.
class FakeWorkspace final : public Workspace {
public:
    void setFrontmostApplication(const std::optional<RunningApplication>& application);
    void setRunningApplications(const QList<RunningApplication>& applications);
    // The application of a process that has no window among the running applications.
    void setApplicationOfProcess(qint64 pid, const RunningApplication& application);
    // An installed application, under entry.id. Its Icon may be an absolute image file.
    void addDesktopEntry(const DesktopEntry& entry);
    // Overrides the icon of an application (installed or not).
    void setIcon(const QString& bundleIdentifier, const QIcon& icon);

    // The window reported active; none at first. A change is reported to the watchers.
    void setActiveWindow(std::optional<WindowID> window);
    // Whether an activation request makes its window active at once (true at first), as a window manager
    // would a moment later; a test that wants to see the waiting turns it off and sets the window itself.
    void setActivatesOnRequest(bool activates);
    // A window that no longer exists: activating it fails.
    void setWindowGone(WindowID window);
    const QList<WindowID>& activationRequests() const { return m_activationRequests; }

    // Each question as "method" or "method argument", in call order.
    const QStringList& calls() const { return m_calls; }
    // The threads the drawings iconPNGDrawing() returned ran on, in order.
    QList<QThread*> iconDrawingThreads() const;

    std::optional<RunningApplication> frontmostApplication() override;
    QList<RunningApplication> runningApplications() override;
    // The running application with that pid, else what setApplicationOfProcess() set.
    std::optional<RunningApplication> applicationOfProcess(qint64 pid) override;
    QList<DesktopEntry> installedApplications() override;
    std::optional<QString> applicationDesktopFile(const QString& bundleIdentifier) override;
    std::optional<QString> applicationName(const QString& bundleIdentifier) override;
    QIcon applicationIcon(const QString& bundleIdentifier) override;
    ApplicationIcon::PNGDrawing iconPNGDrawing(const RunningApplication& application) override;
    std::optional<WindowID> activeWindow() override;
    bool activateWindow(WindowID window) override;
    bool isActiveWindow(WindowID window) override;

private:
    QIcon iconOf(const QString& bundleIdentifier) const;

    std::optional<RunningApplication> m_frontmost;
    QList<RunningApplication> m_running;
    QHash<qint64, RunningApplication> m_processes;
    QHash<QString, DesktopEntry> m_entries;
    QHash<QString, QIcon> m_icons;
    QStringList m_calls;
    struct DrawingThreads {
        std::mutex mutex;
        QList<QThread*> threads;
    };
    std::shared_ptr<DrawingThreads> m_drawingThreads = std::make_shared<DrawingThreads>();
    std::optional<WindowID> m_activeWindow;
    bool m_activatesOnRequest = true;
    QList<WindowID> m_goneWindows;
    QList<WindowID> m_activationRequests;
};
