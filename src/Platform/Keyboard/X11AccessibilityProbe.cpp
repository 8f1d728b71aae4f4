#include "Platform/Keyboard/X11AccessibilityProbe.h"

#include "Core/Logging.h"
#include "Platform/Keyboard/KeyboardXcb.h"
#include "Platform/Keyboard/KeyboardXkbProtocol.h"

#include <QSocketNotifier>

#include <xcb/xtest.h>

X11AccessibilityProbe::X11AccessibilityProbe() = default;

X11AccessibilityProbe::~X11AccessibilityProbe() = default;

KeyboardAccessReport X11AccessibilityProbe::keyboardAccess() const
{
    // A private connection: announcing an XInput version on Qt's connection could clash with the
    // version Qt announced there. One the server dropped (a restarted or replaced display) is opened
    // again and asked again at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ensureConnection();
        if (!m_connection) {
            return {};
        }
        xcb_connection_t* connection = m_connection.get();
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection, &xcb_test_id);
        const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
        const KeyboardAccessReport report{ .display = true,
            .xtest = xtest && xtest->present,
            .xkb = xkb && xkb->present,
            .xinput = KeyboardXcb::announceXInput22(connection) };
        if (!xcb_connection_has_error(connection)) {
            return report;
        }
        dropConnection();
    }
    return {};
}

void X11AccessibilityProbe::setChangeHandler(std::function<void()> changed)
{
    m_changed = std::move(changed);
    if (m_changed) {
        ensureConnection();
    }
}

void X11AccessibilityProbe::ensureConnection() const
{
    if (m_connection && !xcb_connection_has_error(m_connection.get())) {
        return;
    }
    dropConnection();
    m_connection = KeyboardXcb::openPrivateConnection();
    if (!m_connection) {
        return;
    }
    // The connection selects no events, so it turns readable only when the server closes it, or
    // for the MappingNotify every client receives when the keyboard map changes.
    m_watch = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection.get()), QSocketNotifier::Read);
    QObject::connect(m_watch.get(), &QSocketNotifier::activated, m_watch.get(), [this] { connectionReadable(); });
}

void X11AccessibilityProbe::dropConnection() const
{
    if (m_watch) {
        // Possibly called from the notifier's own signal: it goes quiet now and away later.
        m_watch->setEnabled(false);
        m_watch.release()->deleteLater();
    }
    m_connection.reset();
}

void X11AccessibilityProbe::connectionReadable() const
{
    xcb_connection_t* connection = m_connection.get();
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        std::free(event);
    }
    if (!xcb_connection_has_error(connection)) {
        return;
    }
    qCInfo(lcKeyboard) << "The display closed the keyboard-access probe's connection";
    dropConnection();
    if (m_changed) {
        m_changed();
    }
}
