#include "Platform/Keyboard/X11AccessibilityProbe.h"

#include "Platform/Keyboard/KeyboardXcb.h"
#include "Platform/Keyboard/KeyboardXkbProtocol.h"

#include <xcb/xtest.h>

KeyboardAccessReport X11AccessibilityProbe::keyboardAccess() const
{
    // A private connection: announcing an XInput version on Qt's connection could clash with the
    // version Qt announced there. A connection the server dropped is opened again and asked again;
    // while it lives, the server's extensions and versions cannot change, so its answer is kept.
    if (!m_connection || xcb_connection_has_error(m_connection.get())) {
        m_connection = KeyboardXcb::openPrivateConnection();
        m_report.reset();
    }
    if (!m_connection) {
        return {};
    }
    if (!m_report) {
        xcb_connection_t* connection = m_connection.get();
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection, &xcb_test_id);
        const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
        m_report = KeyboardAccessReport{ .display = true,
            .xtest = xtest && xtest->present,
            .xkb = xkb && xkb->present,
            .xinput = KeyboardXcb::announceXInput22(connection) };
    }
    return *m_report;
}
