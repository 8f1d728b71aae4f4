#include "Platform/Keyboard/X11KeyEventPoster.h"

#include "Core/Logging.h"
#include "Platform/Keyboard/KeyboardXcb.h"
#include "Platform/Keyboard/X11HeldKeyRestorer.h"
#include "Platform/Keyboard/X11HeldKeys.h"
#include "Platform/Keyboard/X11KeyMonitor.h"
#include "Platform/Keyboard/X11KeyboardMap.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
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
    bool allAccepted() { return KeyboardXcb::allAccepted(m_connection, m_cookies); }

private:
    xcb_connection_t* m_connection;
    std::vector<xcb_void_cookie_t> m_cookies;
};

// The user still holds the modifiers let go above (Ctrl over several V presses, pasting the stack's items one by
// one): the server must count them down again, or the next V would reach the window alone. One the user holds is
// pressed again on the keyboard that holds it, so that the user's own release lets it go; one another program holds
// through XTest is pressed again there, where that program will let it go.
bool holdAgain(xcb_connection_t* connection, X11HeldKeyRestorer& restorer, const std::vector<xcb_keycode_t>& modifiers,
    const X11HeldKeys& before)
{
    std::vector<X11HeldKeyRestorer::DeviceKey> byHand;
    FakeInput input(connection);
    for (const xcb_keycode_t modifier : modifiers) {
        for (const auto& [device, keys] : before.byHand) {
            if (keys.test(modifier)) {
                byHand.push_back({ device, modifier });
            }
        }
        if (before.synthetic.test(modifier)) {
            input.send(XCB_KEY_PRESS, modifier);
        }
    }
    // The user's keys first: letting go of one on the user's keyboard, just before pressing it there again, lets it go
    // in the core state too, also when the XTest keyboard has pressed it again already.
    const bool restored = restorer.pressAgain(byHand);
    return input.allAccepted() && restored;
}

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

    std::vector<xcb_keycode_t> heldDown = map.keysHeldDown();
    X11HeldKeyRestorer restorer;
    const auto isModifier = [&map](xcb_keycode_t keycode) { return map.isModifierKey(keycode); };
    if (std::any_of(heldDown.cbegin(), heldDown.cend(), isModifier) && restorer.watch()) {
        // Read again once watched: a modifier the user lets go of from now on is seen.
        heldDown = map.keysHeldDown();
    }
    const X11HeldKeys before = X11HeldKeys::read(m_connection);

    FakeInput input(m_connection);
    // A modifier down on the XTest keyboard alone (another program pressed it there, and a release on another
    // keyboard let it go in the core state) would make the server drop our own press of it below: it is let go there
    // first.
    for (std::size_t keycode = 8; keycode < before.synthetic.size(); ++keycode) {
        const auto code = static_cast<xcb_keycode_t>(keycode);
        if (before.synthetic.test(keycode) && map.isModifierKey(code)
            && std::find(heldDown.cbegin(), heldDown.cend(), code) == heldDown.cend()) {
            input.send(XCB_KEY_RELEASE, code);
        }
    }
    // A release through XTest reaches the core keyboard even for a key another device holds. Letting
    // go of the held modifiers keeps them out of the posted combination; letting go of the posted
    // key itself ends the keyboard grab a hot key on that key is still holding, so the press below
    // reaches the focused window instead of the grab.
    std::vector<xcb_keycode_t> releasedModifiers;
    for (const xcb_keycode_t held : heldDown) {
        if (held == *key || map.isModifierKey(held)) {
            input.send(XCB_KEY_RELEASE, held);
        }
        if (held != *key && map.isModifierKey(held)) {
            releasedModifiers.push_back(held);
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
    bool accepted = input.allAccepted();
    accepted = holdAgain(m_connection, restorer, releasedModifiers, before) && accepted;
    if (m_keyMonitor) {
        m_keyMonitor->skipKeysPostedSoFar();
    }
    if (!accepted) {
        qCWarning(lcKeyboard) << "The display refused a synthetic key event";
    }
    return accepted;
}
