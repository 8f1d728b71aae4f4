#include "Platform/Keyboard/X11KeyEventPoster.h"

#include "Core/Logging.h"
#include "Platform/Keyboard/KeyboardXcb.h"
#include "Platform/Keyboard/X11KeyMonitor.h"
#include "Platform/Keyboard/X11KeyboardMap.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <optional>
#include <vector>

namespace {

// The left-hand modifier keys, in the order they are pressed.
std::optional<std::vector<xcb_keycode_t>> modifierKeys(const X11KeyboardMap& map, Qt::KeyboardModifiers modifiers)
{
    const std::pair<Qt::KeyboardModifier, quint32> keys[]
        = { { Qt::ControlModifier, XKB_KEY_Control_L }, { Qt::ShiftModifier, XKB_KEY_Shift_L },
              { Qt::AltModifier, XKB_KEY_Alt_L }, { Qt::MetaModifier, XKB_KEY_Super_L } };
    std::vector<xcb_keycode_t> keycodes;
    for (const auto& [modifier, keysym] : keys) {
        if (!modifiers.testFlag(modifier)) {
            continue;
        }
        const std::optional<xcb_keycode_t> keycode = map.keycodeFor(keysym);
        if (!keycode) {
            return std::nullopt;
        }
        keycodes.push_back(*keycode);
    }
    return keycodes;
}

class FakeInput {
public:
    explicit FakeInput(xcb_connection_t* connection)
        : m_connection(connection)
    {
    }

    void send(quint8 type, xcb_keycode_t keycode)
    {
        m_cookies.push_back(
            xcb_test_fake_input_checked(m_connection, type, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0));
    }

    // Waits for the server's answer to every request sent; true when none was refused.
    bool allAccepted()
    {
        bool accepted = true;
        for (const xcb_void_cookie_t cookie : m_cookies) {
            const KeyboardXcb::Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
            accepted = accepted && !error;
        }
        return accepted;
    }

private:
    xcb_connection_t* m_connection;
    std::vector<xcb_void_cookie_t> m_cookies;
};

} // namespace

X11KeyEventPoster::X11KeyEventPoster(X11KeyMonitor* keyMonitor)
    : m_connection(KeyboardXcb::qtConnection())
    , m_keyMonitor(keyMonitor)
{
}

bool X11KeyEventPoster::postKeyPress(quint32 keysym, Qt::KeyboardModifiers modifiers)
{
    if (!m_connection) {
        return false;
    }
    const X11KeyboardMap map(m_connection);
    const std::optional<xcb_keycode_t> key = map.keycodeFor(keysym);
    const std::optional<std::vector<xcb_keycode_t>> modifierKeycodes = modifierKeys(map, modifiers);
    if (!key || !modifierKeycodes) {
        qCWarning(lcKeyboard) << "No key makes keysym" << Qt::hex << keysym << "with modifiers" << modifiers;
        return false;
    }

    FakeInput input(m_connection);
    // A release through XTest reaches the core keyboard even for a key another device holds. Letting
    // go of the held modifiers keeps them out of the posted combination; letting go of the posted
    // key itself ends the keyboard grab a hot key on that key is still holding, so the press below
    // reaches the focused window instead of the grab.
    for (const xcb_keycode_t held : map.keysHeldDown()) {
        if (held == *key || map.isModifierKey(held)) {
            input.send(XCB_KEY_RELEASE, held);
        }
    }
    for (const xcb_keycode_t modifier : *modifierKeycodes) {
        input.send(XCB_KEY_PRESS, modifier);
    }
    input.send(XCB_KEY_PRESS, *key);
    input.send(XCB_KEY_RELEASE, *key);
    for (auto it = modifierKeycodes->rbegin(); it != modifierKeycodes->rend(); ++it) {
        input.send(XCB_KEY_RELEASE, *it);
    }
    const bool accepted = input.allAccepted();
    if (m_keyMonitor) {
        m_keyMonitor->skipKeysPostedSoFar();
    }
    if (!accepted) {
        qCWarning(lcKeyboard) << "The display refused a synthetic key event";
    }
    return accepted;
}
