#include "Platform/Keyboard/X11HeldKeys.h"

#include "Platform/Keyboard/KeyboardXcb.h"

#include <xcb/xinput.h>

#include <QString>

namespace {

std::bitset<256> keysHeldBy(xcb_connection_t* connection, quint8 device)
{
    std::bitset<256> keys;
    const KeyboardXcb::Reply<xcb_input_query_device_state_reply_t> state(
        xcb_input_query_device_state_reply(connection, xcb_input_query_device_state(connection, device), nullptr));
    if (!state) {
        return keys;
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
    for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem > 0;
         xcb_input_xi_device_info_next(&it)) {
        if (it.data->type != XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD) {
            continue;
        }
        // The server names its synthetic keyboards "<master> XTEST keyboard".
        const QString name
            = QString::fromUtf8(xcb_input_xi_device_info_name(it.data), xcb_input_xi_device_info_name_length(it.data));
        const auto device = static_cast<quint8>(it.data->deviceid);
        if (name.contains(QLatin1String("XTEST"))) {
            held.synthetic |= keysHeldBy(connection, device);
        } else {
            held.byHand[device] = keysHeldBy(connection, device);
        }
    }
    return held;
}
