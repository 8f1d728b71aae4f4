#include "PhysicalKeyboard.h"

#include "Platform/Keyboard/X11KeyboardMap.h"

#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <stdexcept>

namespace {

// XInput 1 event numbers relative to the extension's first event, as XTest's device form wants them.
constexpr quint8 deviceKeyPress = 1;
constexpr quint8 deviceKeyRelease = 2;

} // namespace

PhysicalKeyboard::PhysicalKeyboard()
    : m_connection(xcb_connect(nullptr, nullptr))
{
    xcb_connection_t* connection = m_connection.get();
    if (xcb_connection_has_error(connection) != 0 || !KeyboardXcb::announceXInput22(connection)) {
        return;
    }
    m_deviceEventBase = xcb_get_extension_data(connection, &xcb_input_id)->first_event;
    const KeyboardXcb::Reply<xcb_input_xi_query_device_reply_t> devices(xcb_input_xi_query_device_reply(
        connection, xcb_input_xi_query_device(connection, XCB_INPUT_DEVICE_ALL), nullptr));
    for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem > 0;
         xcb_input_xi_device_info_next(&it)) {
        const QString name
            = QString::fromUtf8(xcb_input_xi_device_info_name(it.data), xcb_input_xi_device_info_name_length(it.data));
        if (it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD && !name.contains(QLatin1String("XTEST"))) {
            m_device = static_cast<quint8>(it.data->deviceid);
            return;
        }
    }
}

void PhysicalKeyboard::press(quint32 keysym)
{
    send(deviceKeyPress, keysym);
}

void PhysicalKeyboard::release(quint32 keysym)
{
    send(deviceKeyRelease, keysym);
}

void PhysicalKeyboard::tap(quint32 keysym, std::initializer_list<quint32> modifierKeysyms)
{
    for (const quint32 modifier : modifierKeysyms) {
        press(modifier);
    }
    press(keysym);
    release(keysym);
    for (auto it = std::rbegin(modifierKeysyms); it != std::rend(modifierKeysyms); ++it) {
        release(*it);
    }
}

void PhysicalKeyboard::type(const QString& text)
{
    for (const QChar character : text) {
        tap(character.unicode());
    }
}

void PhysicalKeyboard::tapKeycode(xcb_keycode_t keycode)
{
    sendKeycode(deviceKeyPress, keycode);
    sendKeycode(deviceKeyRelease, keycode);
}

void PhysicalKeyboard::send(quint8 type, quint32 keysym)
{
    const std::optional<xcb_keycode_t> keycode = X11KeyboardMap(m_connection.get()).keycodeFor(keysym);
    if (!keycode) {
        throw std::runtime_error("no key makes keysym " + std::to_string(keysym));
    }
    sendKeycode(type, *keycode);
}

void PhysicalKeyboard::sendKeycode(quint8 type, xcb_keycode_t keycode)
{
    xcb_connection_t* connection = m_connection.get();
    if (!isValid()) {
        throw std::runtime_error("no keyboard device to type with");
    }
    const KeyboardXcb::Reply<xcb_generic_error_t> error(xcb_request_check(connection,
        xcb_test_fake_input_checked(connection, static_cast<quint8>(m_deviceEventBase + type), keycode,
            XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, m_device)));
    if (error) {
        throw std::runtime_error("the display refused a device key event");
    }
}
