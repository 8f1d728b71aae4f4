#include "Platform/Keyboard/X11KeyEventPoster.h"

#include "Core/Logging.h"
#include "Platform/Keyboard/KeyboardXcb.h"
#include "Platform/Keyboard/X11KeyMonitor.h"
#include "Platform/Keyboard/X11KeyboardMap.h"

#include <xcb/xinput.h>
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <QString>

#include <algorithm>
#include <bitset>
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

// The keys each kind of keyboard holds down: the user's own keyboards, and the XTest keyboard that synthetic keys
// (ours and other programs') come through. The server's core state is their union, except that a release
// through XTest lets a key go there whichever keyboard holds it.
struct HeldKeys {
    std::bitset<256> byHand;
    std::bitset<256> synthetic;
};

HeldKeys heldKeys(xcb_connection_t* connection)
{
    HeldKeys held;
    // Qt's connection has announced its XInput 2 version already; announcing another one would be refused.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present) {
        return held;
    }
    const KeyboardXcb::Reply<xcb_input_xi_query_device_reply_t> devices(xcb_input_xi_query_device_reply(
        connection, xcb_input_xi_query_device(connection, XCB_INPUT_DEVICE_ALL), nullptr));
    if (!devices) {
        return held;
    }
    for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem > 0;
         xcb_input_xi_device_info_next(&it)) {
        if (it.data->type != XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD) {
            continue;
        }
        // The server names its synthetic keyboards "<master> XTEST keyboard".
        const QString name
            = QString::fromUtf8(xcb_input_xi_device_info_name(it.data), xcb_input_xi_device_info_name_length(it.data));
        std::bitset<256>& keys = name.contains(QLatin1String("XTEST")) ? held.synthetic : held.byHand;
        const KeyboardXcb::Reply<xcb_input_query_device_state_reply_t> state(xcb_input_query_device_state_reply(
            connection, xcb_input_query_device_state(connection, static_cast<quint8>(it.data->deviceid)), nullptr));
        if (!state) {
            continue;
        }
        for (auto classes = xcb_input_query_device_state_classes_iterator(state.get()); classes.rem > 0;
             xcb_input_input_state_next(&classes)) {
            if (classes.data->class_id != XCB_INPUT_INPUT_CLASS_KEY) {
                continue;
            }
            const auto* key = reinterpret_cast<const xcb_input_key_state_t*>(classes.data);
            for (int keycode = 8; keycode < 256; ++keycode) {
                if (key->keys[keycode / 8] & (1 << (keycode % 8))) {
                    keys.set(std::size_t(keycode));
                }
            }
        }
    }
    return held;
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

// The user still holds the modifiers let go above (Ctrl over several V presses, pasting the stack's items one by
// one): the server must count them down again, or the next V would reach the window alone. A modifier another
// program holds through XTest is pressed again as it was; one the user held is pressed again only if a keyboard
// still holds it, and let go again if the user let it go meanwhile, whose release the server then ignored.
bool holdAgain(xcb_connection_t* connection, const std::vector<xcb_keycode_t>& modifiers, const HeldKeys& before)
{
    if (modifiers.empty()) {
        return true;
    }
    const HeldKeys now = heldKeys(connection);
    std::vector<xcb_keycode_t> byHand;
    FakeInput input(connection);
    for (const xcb_keycode_t modifier : modifiers) {
        if (now.byHand.test(modifier)) {
            byHand.push_back(modifier);
            input.send(XCB_KEY_PRESS, modifier);
        } else if (before.synthetic.test(modifier)) {
            input.send(XCB_KEY_PRESS, modifier);
        }
    }
    bool accepted = input.allAccepted();
    if (byHand.empty()) {
        return accepted;
    }
    const HeldKeys after = heldKeys(connection);
    FakeInput letGo(connection);
    for (const xcb_keycode_t modifier : byHand) {
        if (!after.byHand.test(modifier)) {
            letGo.send(XCB_KEY_RELEASE, modifier);
        }
    }
    return letGo.allAccepted() && accepted;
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

    const std::vector<xcb_keycode_t> heldDown = map.keysHeldDown();
    const HeldKeys before = heldKeys(m_connection);

    FakeInput input(m_connection);
    // A modifier pressed again for a user who has let it go since stays down on the XTest keyboard alone, and the
    // server would drop our own press of it below: it is let go there first (the core state has it up already).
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
    accepted = holdAgain(m_connection, releasedModifiers, before) && accepted;
    if (m_keyMonitor) {
        m_keyMonitor->skipKeysPostedSoFar();
    }
    if (!accepted) {
        qCWarning(lcKeyboard) << "The display refused a synthetic key event";
    }
    return accepted;
}
