#include "Platform/Workspace/FrameExtents.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

xcb_connection_t* qtConnection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internFrameExtentsAtom(xcb_connection_t* connection)
{
    const char name[] = "_NET_FRAME_EXTENTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(sizeof name - 1), name), nullptr),
        &std::free);
    return reply ? reply->atom : XCB_NONE;
}

// Asked of the server once: an atom stays what it is for as long as the display runs.
xcb_atom_t frameExtentsAtom(xcb_connection_t* connection)
{
    static const xcb_atom_t atom = internFrameExtentsAtom(connection);
    return atom;
}

// Sees every event of Qt's own connection before Qt does, and tells the watchers of a window whose frame extents
// changed once Qt has handled the change too (it only marks its frame margins to be read again).
class FrameExtentsFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    FrameExtentsFilter(xcb_connection_t* connection, QObject* parent)
        : QObject(parent)
        , m_atom(frameExtentsAtom(connection))
    {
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
    xcb_connection_t* connection = qtConnection();
    if (!connection) {
        return;
    }
    // One filter for the application, gone with it.
    static QPointer<FrameExtentsFilter> filter;
    if (!filter) {
        filter = new FrameExtentsFilter(connection, qGuiApp);
        qGuiApp->installNativeEventFilter(filter);
    }
    filter->add(window, std::move(published));
}

std::optional<QRect> currentFrame(QWindow& window)
{
    xcb_connection_t* connection = qtConnection();
    if (!connection || !window.handle()) {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto extentsCookie
        = xcb_get_property(connection, 0, id, frameExtentsAtom(connection), XCB_ATOM_CARDINAL, 0, 4);
    const auto geometryCookie = xcb_get_geometry(connection, id);
    const auto originCookie = xcb_translate_coordinates(connection, id, root, 0, 0);
    using Free = decltype(&std::free);
    const std::unique_ptr<xcb_get_property_reply_t, Free> extents(
        xcb_get_property_reply(connection, extentsCookie, nullptr), &std::free);
    const std::unique_ptr<xcb_get_geometry_reply_t, Free> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr), &std::free);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, Free> origin(
        xcb_translate_coordinates_reply(connection, originCookie, nullptr), &std::free);
    if (!extents || !geometry || !origin || extents->format != 32
        || xcb_get_property_value_length(extents.get()) != 16) {
        return std::nullopt;
    }
    // Left, right, top, bottom.
    const auto* sides = static_cast<const quint32*>(xcb_get_property_value(extents.get()));
    const QRect native(origin->dst_x - int(sides[0]), origin->dst_y - int(sides[2]),
        geometry->width + int(sides[0] + sides[1]), geometry->height + int(sides[2] + sides[3]));
    const qreal ratio = window.devicePixelRatio();
    return QRect((QPointF(native.topLeft()) / ratio).toPoint(), (QSizeF(native.size()) / ratio).toSize());
}

} // namespace FrameExtents
