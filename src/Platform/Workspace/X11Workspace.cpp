#include "Platform/Workspace/X11Workspace.h"

#include "Core/Logging.h"
#include "Platform/Workspace/ApplicationIcon.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QSocketNotifier>
#include <QThread>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Windows can vanish between two requests; their errors come back here instead of Qt's error log.
XcbReply<xcb_get_property_reply_t> propertyReply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &error));
    std::free(error);
    return reply;
}

QByteArray propertyBytes(const XcbReply<xcb_get_property_reply_t>& reply)
{
    if (!reply || reply->type == XCB_NONE) {
        return {};
    }
    return QByteArray(
        static_cast<const char*>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

QList<quint32> cardinals(const XcbReply<xcb_get_property_reply_t>& reply)
{
    QList<quint32> values;
    if (!reply || reply->format != 32) {
        return values;
    }
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        values.append(data[i]);
    }
    return values;
}

// The window the root window's _NET_ACTIVE_WINDOW names; none when it names none.
std::optional<WindowID> activeWindowOf(xcb_connection_t* connection, quint32 root, quint32 property)
{
    const quint32 active
        = cardinals(propertyReply(connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_WINDOW, 0, 1)))
              .value(0);
    return active == XCB_NONE ? std::nullopt : std::optional<WindowID>(active);
}

QString executableOfProcess(qint64 pid)
{
    if (pid <= 0) {
        return {};
    }
    QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (target.endsWith(QLatin1String(" (deleted)"))) {
        target.chop(10);
    }
    return target;
}

RunningApplication applicationOfEntry(const DesktopEntry& entry, qint64 pid)
{
    return { entry.id, entry.localizedName(), entry.icon, pid };
}

} // namespace

// Reads _NET_ACTIVE_WINDOW as each change of it arrives, on an X connection and a thread of its own, and hands the
// window to the main thread. Read later on the main thread, the property would already name the next window whenever
// that thread was busy while the user passed through one: a few hundred milliseconds in another program and back is
// enough, and that program's window would never be known.
class X11Workspace::ActiveWindowFollower final : public QThread {
public:
    // Takes the connection, on which the root window's property changes are already selected.
    ActiveWindowFollower(X11Workspace& workspace, xcb_connection_t* connection, quint32 root, quint32 property)
        : m_workspace(workspace)
        , m_connection(connection)
        , m_root(root)
        , m_property(property)
    {
        start();
    }
    ~ActiveWindowFollower() override
    {
        quit();
        wait();
        xcb_disconnect(m_connection);
    }
    ActiveWindowFollower(const ActiveWindowFollower&) = delete;
    ActiveWindowFollower& operator=(const ActiveWindowFollower&) = delete;

    // How many changes of the active window the follower has heard of; none once it can no longer hear of them.
    // Any thread.
    std::optional<quint64> changesHeard() const
    {
        return m_lost.load() ? std::nullopt : std::optional(m_changes.load());
    }

protected:
    void run() override
    {
        QSocketNotifier notifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [&] { readEvents(notifier); });
        readEvents(notifier); // changes that came before the notifier
        exec();
    }

private:
    void readEvents(QSocketNotifier& notifier)
    {
        // A reply waited for below can bring further events along, which the notifier does not announce: the loop
        // takes them too.
        for (;;) {
            const XcbReply<xcb_generic_event_t> event(xcb_poll_for_event(m_connection));
            if (!event) {
                break;
            }
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY && change->window == m_root
                && change->atom == m_property) {
                ++m_changes;
                report(activeWindowOf(m_connection, m_root, m_property));
            }
        }
        if (xcb_connection_has_error(m_connection)) {
            qCWarning(lcDesktop) << "Lost the display connection that follows the active window";
            m_lost = true;
            notifier.setEnabled(false);
        }
    }

    // Queued to the follower, which lives on the main thread: calls still queued when it goes are dropped.
    void report(std::optional<WindowID> window)
    {
        QMetaObject::invokeMethod(
            this, [this, window] { m_workspace.reportActiveWindow(window); }, Qt::QueuedConnection);
    }

    X11Workspace& m_workspace;
    xcb_connection_t* m_connection;
    quint32 m_root;
    quint32 m_property;
    std::atomic<quint64> m_changes = 0;
    std::atomic<bool> m_lost = false;
};

X11Workspace::X11Workspace(std::shared_ptr<DesktopEntryIndex> entries)
    : m_entries(std::move(entries))
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    m_connection = x11 ? x11->connection() : nullptr;
    if (m_connection) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen ? screen->root : 0;
    }
}

X11Workspace::~X11Workspace() = default;

void X11Workspace::startFollowingActiveWindow()
{
    if (!m_connection || m_activeWindowFollower) {
        return;
    }
    // The display Qt shows the windows on (DISPLAY): its root window and atoms are the same on every connection.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        qCWarning(lcDesktop) << "Cannot open a connection to the display to follow the active window";
        return;
    }
    // Selected before the first watcher is told anything, and a round trip makes sure the server has it: no change
    // after this call goes unseen.
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    m_activeWindowFollower
        = std::make_unique<ActiveWindowFollower>(*this, connection, m_root, atom("_NET_ACTIVE_WINDOW"));
}

quint32 X11Workspace::atom(const char* name)
{
    const QByteArray key(name);
    const auto known = m_atoms.constFind(key);
    if (known != m_atoms.constEnd()) {
        return *known;
    }
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(m_connection, 0, uint16_t(key.size()), name);
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
    const quint32 value = reply ? reply->atom : XCB_NONE;
    m_atoms.insert(key, value);
    return value;
}

QList<quint32> X11Workspace::windowProperty(quint32 window, const char* property)
{
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(m_connection, 0, window, atom(property), XCB_ATOM_WINDOW, 0, 1024 * 1024);
    return cardinals(propertyReply(m_connection, cookie));
}

// Asks for the properties of every window before waiting for any answer: one round trip for a list.
QList<X11Workspace::WindowIdentity> X11Workspace::identities(const QList<quint32>& windows)
{
    const quint32 gtkId = atom("_GTK_APPLICATION_ID");
    const quint32 pidAtom = atom("_NET_WM_PID");
    struct Pending {
        xcb_get_property_cookie_t wmClass, gtkApplicationId, pid;
    };
    QList<Pending> pending;
    for (const quint32 window : windows) {
        pending.append({ xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
            xcb_get_property(m_connection, 0, window, gtkId, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            xcb_get_property(m_connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1) });
    }
    QList<WindowIdentity> result;
    for (const Pending& cookies : pending) {
        WindowIdentity identity;
        const QList<QByteArray> wmClass = propertyBytes(propertyReply(m_connection, cookies.wmClass)).split('\0');
        identity.instance = QString::fromLocal8Bit(wmClass.value(0));
        identity.className = QString::fromLocal8Bit(wmClass.value(1));
        identity.gtkApplicationId
            = QString::fromUtf8(propertyBytes(propertyReply(m_connection, cookies.gtkApplicationId)));
        identity.pid = cardinals(propertyReply(m_connection, cookies.pid)).value(0);
        identity.executable = executableOfProcess(identity.pid);
        result.append(identity);
    }
    return result;
}

std::optional<RunningApplication> X11Workspace::applicationForWindow(
    const WindowIdentity& window, DesktopEntryIndex& entries)
{
    std::optional<DesktopEntry> entry;
    if (!window.gtkApplicationId.isEmpty()) {
        entry = entries.entry(window.gtkApplicationId);
    }
    if (!entry && !(window.instance.isEmpty() && window.className.isEmpty())) {
        entry = entries.entryForWindowClass(window.instance, window.className);
    }
    if (!entry && !window.executable.isEmpty()) {
        entry = entries.entryForExecutable(window.executable);
    }
    if (entry) {
        return applicationOfEntry(*entry, window.pid);
    }
    const QString identifier = !window.className.isEmpty() ? window.className : window.gtkApplicationId;
    if (identifier.isEmpty()) {
        return std::nullopt;
    }
    return RunningApplication{ identifier, identifier, QString(), window.pid };
}

std::optional<RunningApplication> X11Workspace::frontmostApplication()
{
    if (!m_connection) {
        return std::nullopt;
    }
    // While the follower hears of every change of the active window, the window found in front last is in front
    // until it hears of one: nothing is asked. (A window that went and whose id came back in front is a change.)
    const std::optional<quint64> changes
        = m_activeWindowFollower ? m_activeWindowFollower->changesHeard() : std::nullopt;
    if (changes && m_frontWindow != XCB_NONE && m_frontChanges == changes) {
        return applicationForWindow(m_frontIdentity, *m_entries);
    }
    // The active window and the process of the window last in front are asked together: one round trip when
    // that window is still in front, and nothing read from /proc.
    const xcb_get_property_cookie_t activeCookie
        = xcb_get_property(m_connection, 0, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1);
    std::optional<xcb_get_property_cookie_t> lastPidCookie;
    if (m_frontWindow != XCB_NONE) {
        lastPidCookie = xcb_get_property(m_connection, 0, m_frontWindow, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1);
    }
    const quint32 active = cardinals(propertyReply(m_connection, activeCookie)).value(0);
    // Taken in every case, so that no reply is left waiting on the connection; a window that is gone answers
    // with an error, which reads as no process.
    const qint64 lastPid = lastPidCookie ? cardinals(propertyReply(m_connection, *lastPidCookie)).value(0) : 0;
    if (active == XCB_NONE) {
        m_frontWindow = XCB_NONE;
        return std::nullopt;
    }
    if (active != m_frontWindow || lastPid != m_frontIdentity.pid) {
        m_frontIdentity = identities({ active }).constFirst();
        m_frontWindow = active;
    }
    // Counted before asking: a change heard meanwhile has the next call ask again.
    m_frontChanges = changes;
    return applicationForWindow(m_frontIdentity, *m_entries);
}

QList<DesktopEntry> X11Workspace::installedApplications()
{
    QList<DesktopEntry> shown;
    for (const DesktopEntry& entry : m_entries->entries()) {
        if (!entry.noDisplay) {
            shown.append(entry);
        }
    }
    return shown;
}

QList<RunningApplication> X11Workspace::runningApplications()
{
    QList<RunningApplication> applications;
    if (!m_connection) {
        return applications;
    }
    QSet<QString> seen;
    for (const WindowIdentity& identity : identities(windowProperty(m_root, "_NET_CLIENT_LIST"))) {
        std::optional<RunningApplication> application = applicationForWindow(identity, *m_entries);
        if (application && !seen.contains(application->bundleIdentifier)) {
            seen.insert(application->bundleIdentifier);
            applications.append(*application);
        }
    }
    return applications;
}

// Asks for the process of every window before waiting for any answer: one round trip for a list.
std::optional<quint32> X11Workspace::windowOfProcess(const QList<quint32>& windows, qint64 pid)
{
    const quint32 pidAtom = atom("_NET_WM_PID");
    QList<xcb_get_property_cookie_t> pending;
    for (const quint32 window : windows) {
        pending.append(xcb_get_property(m_connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1));
    }
    std::optional<quint32> found;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        // Every reply is taken, also after a match, so none is left waiting on the connection.
        if (cardinals(propertyReply(m_connection, pending[i])).value(0) == pid && !found) {
            found = windows[i];
        }
    }
    return found;
}

std::optional<RunningApplication> X11Workspace::applicationOfProcess(qint64 pid)
{
    if (pid <= 0) {
        return std::nullopt;
    }
    if (m_connection) {
        const QList<quint32> windows = windowProperty(m_root, "_NET_CLIENT_LIST");
        if (const std::optional<quint32> window = windowOfProcess(windows, pid)) {
            return applicationForWindow(identities({ *window }).constFirst(), *m_entries);
        }
    }
    // A program without a window on screen: a tray program, a command-line tool serving the clipboard.
    const QString executable = executableOfProcess(pid);
    const std::optional<DesktopEntry> entry
        = executable.isEmpty() ? std::nullopt : m_entries->entryForExecutable(executable);
    return entry ? std::optional(applicationOfEntry(*entry, pid)) : std::nullopt;
}

std::optional<QString> X11Workspace::applicationDesktopFile(const QString& bundleIdentifier)
{
    const std::optional<DesktopEntry> entry = m_entries->entry(bundleIdentifier);
    return entry ? std::optional<QString>(entry->path) : std::nullopt;
}

std::optional<QString> X11Workspace::applicationName(const QString& bundleIdentifier)
{
    const std::optional<DesktopEntry> entry = m_entries->entry(bundleIdentifier);
    return entry ? std::optional<QString>(entry->localizedName()) : std::nullopt;
}

QIcon X11Workspace::applicationIcon(const QString& bundleIdentifier)
{
    const std::optional<DesktopEntry> entry = m_entries->entry(bundleIdentifier);
    return entry ? ApplicationIcon::fromIconName(entry->icon) : QIcon();
}

ApplicationIcon::PNGDrawing X11Workspace::iconPNGDrawing(const RunningApplication& application)
{
    // The index of desktop entries may be asked on any thread.
    return [entries = m_entries, application, lookup = IconLookup::current()] {
        QStringList names{ application.iconName };
        if (const std::optional<DesktopEntry> entry = entries->entry(application.bundleIdentifier)) {
            names.append(entry->icon);
        }
        return ApplicationIcon::pngData(names, lookup);
    };
}

std::optional<WindowID> X11Workspace::activeWindow()
{
    return m_connection ? activeWindowOf(m_connection, m_root, atom("_NET_ACTIVE_WINDOW")) : std::nullopt;
}

bool X11Workspace::activateWindow(WindowID window)
{
    if (!m_connection || window == XCB_NONE) {
        return false;
    }
    // A window that is gone answers with an error instead of its attributes.
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    if (!attributes) {
        return false;
    }
    constexpr quint32 sourceIsPager = 2;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = sourceIsPager;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = activeWindow().value_or(XCB_NONE);
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
    return true;
}

bool X11Workspace::isActiveWindow(WindowID window)
{
    return window != XCB_NONE && activeWindow() == window;
}
