#include "Platform/Keyboard/X11AccessibilityProbe.h"

#include "Platform/Keyboard/KeyboardXcb.h"
#include "Platform/Keyboard/KeyboardXkbProtocol.h"

#include <xcb/xtest.h>

KeyboardAccessReport X11AccessibilityProbe::keyboardAccess() const
{
    // A private connection: announcing an XInput version on Qt's connection could clash with the
    // version Qt announced there. It is kept between checks; one the server dropped (a restarted or
    // replaced display) is opened again and asked again at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_connection || xcb_connection_has_error(m_connection.get())) {
            m_connection = KeyboardXcb::openPrivateConnection();
        }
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
        m_connection.reset();
    }
    return {};
}
