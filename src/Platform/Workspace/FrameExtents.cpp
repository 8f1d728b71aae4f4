#include "Platform/Workspace/FrameExtents.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Sees every event of Qt's own connection before Qt does, and tells the watchers of a window whose frame extents
// changed once Qt has handled the change too (it only marks its frame margins to be read again).
class FrameExtentsFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    FrameExtentsFilter(xcb_connection_t* connection, QObject* parent)
        : QObject(parent)
    {
        const char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(sizeof name - 1), name), nullptr);
        m_atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
    }

    void add(QWindow& window, std::function<void()> published)
    {
        std::erase_if(m_watchers, [](const Watcher& watcher) { return !watcher.window; });
        m_watchers.push_back({ &window, std::move(published) });
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (eventType != "xcb_generic_event_t" || m_atom == XCB_NONE) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->atom != m_atom) {
            return false;
        }
        for (const Watcher& watcher : m_watchers) {
            // A window not created has no X window yet, and asking for its id would create it.
            if (watcher.window && watcher.window->handle() && watcher.window->winId() == change->window) {
                QMetaObject::invokeMethod(watcher.window, watcher.published, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    struct Watcher {
        QPointer<QWindow> window;
        std::function<void()> published;
    };

    xcb_atom_t m_atom = XCB_NONE;
    std::vector<Watcher> m_watchers;
};

} // namespace

namespace FrameExtents {

void watch(QWindow& window, std::function<void()> published)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        return;
    }
    // One filter for the application, gone with it.
    static QPointer<FrameExtentsFilter> filter;
    if (!filter) {
        filter = new FrameExtentsFilter(x11->connection(), qGuiApp);
        qGuiApp->installNativeEventFilter(filter);
    }
    filter->add(window, std::move(published));
}

} // namespace FrameExtents
