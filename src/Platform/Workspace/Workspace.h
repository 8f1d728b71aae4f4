#pragma once

#include "Platform/DesktopEntries/DesktopEntry.h"
#include "Platform/Workspace/ApplicationIcon.h"
#include "Platform/Workspace/RunningApplication.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A top-level window of any program, by the id the window manager knows it by (an X11 window); 0 is none.
using WindowID = quint32;

// The desktop around the program: which application is in front, which are running, and what their
// desktop entries say about them (name, icon, file); which window is active, and activating another.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The application of the active window; none without a display, without an active window, or when
    // the window tells nothing about its program. Called on every recorded copy: cheap.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;

    // The applications with windows on screen in the window manager's order, each once; empty without a
    // display.
    virtual QList<RunningApplication> runningApplications() = 0;

    // The application of a process: the one its windows on screen belong to (found as for the front
    // window), else the desktop entry whose Exec runs its executable. None for a process that is gone or
    // where neither says anything, and for pid 0.
    virtual std::optional<RunningApplication> applicationOfProcess(qint64 pid) = 0;

    // The applications installed for the user's menus (desktop entries not marked NoDisplay), each once;
    // their id is the bundle identifier. Empty when none can be found.
    virtual QList<DesktopEntry> installedApplications() = 0;

    // The path of the desktop entry for a bundle identifier; none when there is no such application.
    virtual std::optional<QString> applicationDesktopFile(const QString& bundleIdentifier) = 0;

    // The entry's Name in the user's language; none when there is no such application.
    virtual std::optional<QString> applicationName(const QString& bundleIdentifier) = 0;

    // The entry's icon; a null icon when there is no such application or its icon cannot be found.
    virtual QIcon applicationIcon(const QString& bundleIdentifier) = 0;

    // A running application's icon (its own, else its desktop entry's) drawn at 128 x 128 pixels as PNG, none when
    // it has no icon that can be found; drawn on any thread: asked on the
    // main thread, which only gathers what the drawing needs, while finding the icon's file, reading, drawing and
    // encoding it are the drawing's.
    virtual ApplicationIcon::PNGDrawing iconPNGDrawing(const RunningApplication& application) = 0;

    // The window the window manager reports active (_NET_ACTIVE_WINDOW); none without a display or when no
    // window is active. One round trip.
    virtual std::optional<WindowID> activeWindow() = 0;

    // Asks the window manager to activate the window (raise it and give it the keyboard), as a pager or
    // taskbar does. True means asked, not done: isActiveWindow() tells when it is. False without a display
    // and when the window no longer exists.
    virtual bool activateWindow(WindowID window) = 0;

    // Whether the window manager reports this window active. False without a display.
    virtual bool isActiveWindow(WindowID window) = 0;

    using ActiveWindowChanged = std::function<void(std::optional<WindowID>)>;
    // Calls `changed` on the main thread with the active window (none when no window is) each time the
    // window manager reports another one active, for as long as `context` lives: every change in its order, each
    // with the window it made active, also those that came while the main thread was busy. Nothing comes without
    // a display.
    void watchActiveWindow(QObject* context, ActiveWindowChanged changed);

protected:
    // Hands a change of the active window to the watchers.
    void reportActiveWindow(std::optional<WindowID> window);
    // Called when the first watcher comes: from then on the implementation reports every change.
    virtual void startFollowingActiveWindow() { }

private:
    struct ActiveWindowWatcher {
        QPointer<QObject> context;
        ActiveWindowChanged changed;
    };
    std::vector<ActiveWindowWatcher> m_activeWindowWatchers;
};
