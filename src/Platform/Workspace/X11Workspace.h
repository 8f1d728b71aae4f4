#pragma once

#include "Platform/DesktopEntries/DesktopEntryIndex.h"
#include "Platform/Workspace/Workspace.h"

#include <memory>
#include <optional>

struct xcb_connection_t;

// The workspace of an X11 desktop: windows from the window manager's root properties (_NET_ACTIVE_WINDOW,
// _NET_CLIENT_LIST), each resolved to the desktop entry of its program; activation through the window
// manager's _NET_ACTIVE_WINDOW request. On the offscreen platform there
// is no X connection and every window question has no answer; the desktop-entry questions still work.
class X11Workspace final : public Workspace {
public:
    // What a window says about its program.
    struct WindowIdentity {
        QString gtkApplicationId; // _GTK_APPLICATION_ID
        QString instance; // WM_CLASS, first part
        QString className; // WM_CLASS, second part
        qint64 pid = 0; // _NET_WM_PID
        QString executable; // the file /proc/<pid>/exe names
    };

    // Names applications through the desktop entries of the index, which the desktop may share.
    explicit X11Workspace(std::shared_ptr<DesktopEntryIndex> entries = std::make_shared<DesktopEntryIndex>());
    ~X11Workspace() override;
    X11Workspace(const X11Workspace&) = delete;
    X11Workspace& operator=(const X11Workspace&) = delete;

    std::optional<RunningApplication> frontmostApplication() override;
    QList<RunningApplication> runningApplications() override;
    std::optional<RunningApplication> applicationOfProcess(qint64 pid) override;
    QList<DesktopEntry> installedApplications() override;
    std::optional<QString> applicationDesktopFile(const QString& bundleIdentifier) override;
    std::optional<QString> applicationName(const QString& bundleIdentifier) override;
    QIcon applicationIcon(const QString& bundleIdentifier) override;
    ApplicationIcon::PNGDrawing iconPNGDrawing(const RunningApplication& application) override;
    std::optional<WindowID> activeWindow() override;
    // Sends _NET_ACTIVE_WINDOW with source indication 2 (a pager), which window managers honour without
    // their focus-stealing prevention.
    bool activateWindow(WindowID window) override;
    bool isActiveWindow(WindowID window) override;

    // The application of a window: the desktop entry named by _GTK_APPLICATION_ID, else the one matching
    // WM_CLASS, else the one whose Exec runs the window's executable; without an entry, the WM_CLASS class
    // (or the GTK application id) with nothing more known. None when the window names nothing.
    static std::optional<RunningApplication> applicationForWindow(
        const WindowIdentity& window, DesktopEntryIndex& entries);

protected:
    // Through the PropertyNotify events of the root window's _NET_ACTIVE_WINDOW, on a connection and a thread of
    // their own (ActiveWindowFollower).
    void startFollowingActiveWindow() override;

private:
    class ActiveWindowFollower;

    quint32 atom(const char* name);
    QList<quint32> windowProperty(quint32 window, const char* property);
    QList<WindowIdentity> identities(const QList<quint32>& windows);
    // The first window of the list whose _NET_WM_PID is `pid`; none when there is none.
    std::optional<quint32> windowOfProcess(const QList<quint32>& windows, qint64 pid);

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    // The window last found in front and what it said about its program, kept while that window stays in
    // front with the same process: a window keeps its class and its process, and most copies are made in the
    // window of the one before.
    quint32 m_frontWindow = 0;
    WindowIdentity m_frontIdentity;
    // How many changes of the active window the follower had heard of when that window was found in front.
    std::optional<quint64> m_frontChanges;
    QHash<QByteArray, quint32> m_atoms;
    std::shared_ptr<DesktopEntryIndex> m_entries;
    std::unique_ptr<ActiveWindowFollower> m_activeWindowFollower;
};
