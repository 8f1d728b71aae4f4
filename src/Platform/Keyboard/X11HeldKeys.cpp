#include "Platform/Keyboard/X11HeldKeys.h"

#include "Platform/Keyboard/KeyboardXcb.h"

#include <xcb/xinput.h>

#include <QString>

#include <vector>

namespace {

// The keys the state reply holds down.
std::bitset<256> keysHeldIn(const xcb_input_query_device_state_reply_t* state)
{
    std::bitset<256> keys;
    if (!state) {
        return keys;
    }
    for (auto classes = xcb_input_query_device_state_classes_iterator(state); classes.rem > 0;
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
    return keys;
}

} // namespace

X11HeldKeys X11HeldKeys::read(xcb_connection_t* connection)
{
    X11HeldKeys held;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present) {
        return held;
    }
    const KeyboardXcb::Reply<xcb_input_xi_query_device_reply_t> devices(xcb_input_xi_query_device_reply(
        connection, xcb_input_xi_query_device(connection, XCB_INPUT_DEVICE_ALL), nullptr));
    if (!devices) {
        return held;
    }
    // Every keyboard's state is asked for before the first answer is awaited: one round trip, however many
    // keyboards (power buttons, webcams and every XTest keyboard among them).
    struct Asked {
        quint8 device;
        bool synthetic;
        xcb_input_query_device_state_cookie_t cookie;
    };
    std::vector<Asked> asked;
    for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem > 0;
         xcb_input_xi_device_info_next(&it)) {
        if (it.data->type != XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD) {
            continue;
        }
        // The server names its synthetic keyboards "<master> XTEST keyboard".
        const QString name
            = QString::fromUtf8(xcb_input_xi_device_info_name(it.data), xcb_input_xi_device_info_name_length(it.data));
        const auto device = static_cast<quint8>(it.data->deviceid);
        asked.push_back(
            { device, name.contains(QLatin1String("XTEST")), xcb_input_query_device_state(connection, device) });
    }
    for (const Asked& one : asked) {
        const KeyboardXcb::Reply<xcb_input_query_device_state_reply_t> state(
            xcb_input_query_device_state_reply(connection, one.cookie, nullptr));
        if (one.synthetic) {
            held.synthetic |= keysHeldIn(state.get());
        } else {
            held.byHand[one.device] = keysHeldIn(state.get());
        }
    }
    return held;
}
