#pragma once

#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

// Small pieces shared by the X11 keyboard facilities.
namespace KeyboardXcb {

struct FreeDeleter {
    void operator()(void* pointer) const noexcept { std::free(pointer); }
};

// xcb replies and errors are malloc'ed by libxcb and owned by the caller.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const noexcept { xcb_disconnect(connection); }
};

using Connection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

// Qt's own connection; nullptr on any platform other than xcb (offscreen, Wayland).
xcb_connection_t* qtConnection();

// The root window of the connection's first screen; XCB_WINDOW_NONE when there is none.
xcb_window_t rootWindow(xcb_connection_t* connection);

// A connection of our own to the display Qt runs on, for work that must not disturb Qt's event
// stream. Null when Qt is not on X11 or the display refuses the connection.
Connection openPrivateConnection();

// Announces XInput 2.2 on the connection and returns whether the server speaks it. 2.2 is needed
// because raw key events keep coming from 2.1 on even while another client grabs the keyboard.
// Only for private connections: Qt has already announced its own version on its connection.
bool announceXInput22(xcb_connection_t* connection);

// Asks for the raw key presses and releases of the devices (an id, or XCB_INPUT_DEVICE_ALL(_MASTER)) on the root
// window: they come whatever grabs other programs hold. Needs XInput 2.2 announced on the connection; false when
// the display refused.
bool selectRawKeyEvents(xcb_connection_t* connection, quint16 devices);

// Waits for the display's answer to each request; true when it refused none.
bool allAccepted(xcb_connection_t* connection, const std::vector<xcb_void_cookie_t>& cookies);

// Presses or lets go of a key through XTest's device form: on the given slave keyboard itself, as if typed on it,
// and not on the XTest keyboard that XTest's core form types on. The key is then held by that keyboard in the
// server's state, and the next press or release of it there (by hand) acts on it. Needs XInput announced on the
// connection; the cookie tells whether the display refused it.
xcb_void_cookie_t sendDeviceKey(xcb_connection_t* connection, quint8 device, bool press, xcb_keycode_t keycode);

} // namespace KeyboardXcb
