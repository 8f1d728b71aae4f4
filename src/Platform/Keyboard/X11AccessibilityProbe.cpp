#include "Platform/Keyboard/X11AccessibilityProbe.h"

#include "Platform/Keyboard/KeyboardXcb.h"
#include "Platform/Keyboard/KeyboardXkbProtocol.h"

#include <xcb/xtest.h>

KeyboardAccessReport X11AccessibilityProbe::keyboardAccess() const
{
    // A private connection: announcing an XInput version on Qt's connection could clash with the
    // version Qt announced there.
    const KeyboardXcb::Connection connection = KeyboardXcb::openPrivateConnection();
    if (!connection) {
        return {};
    }
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection.get(), &xcb_test_id);
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection.get(), &xcb_xkb_id);
    return KeyboardAccessReport{ .display = true,
        .xtest = xtest && xtest->present,
        .xkb = xkb && xkb->present,
        .xinput = KeyboardXcb::announceXInput22(connection.get()) };
}
