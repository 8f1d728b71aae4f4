#include "PhysicalKeyboard.h"

#include "Platform/Keyboard/X11HeldKeys.h"
#include "Platform/Keyboard/X11KeyboardMap.h"

#include <stdexcept>

PhysicalKeyboard::PhysicalKeyboard()
    : m_connection(xcb_connect(nullptr, nullptr))
{
    xcb_connection_t* connection = m_connection.get();
    if (xcb_connection_has_error(connection) != 0 || !KeyboardXcb::announceXInput22(connection)) {
        return;
    }
    // The first of the keyboards that are not XTest's.
    const X11HeldKeys keyboards = X11HeldKeys::read(connection);
    if (!keyboards.byHand.empty()) {
        m_device = keyboards.byHand.begin()->first;
    }
}

void PhysicalKeyboard::press(quint32 keysym)
{
    send(true, keysym);
}

void PhysicalKeyboard::release(quint32 keysym)
{
    send(false, keysym);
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
    sendKeycode(true, keycode);
    sendKeycode(false, keycode);
}

void PhysicalKeyboard::send(bool press, quint32 keysym)
{
    const std::optional<xcb_keycode_t> keycode = X11KeyboardMap(m_connection.get()).keycodeFor(keysym);
    if (!keycode) {
        throw std::runtime_error("no key makes keysym " + std::to_string(keysym));
    }
    sendKeycode(press, *keycode);
}

void PhysicalKeyboard::sendKeycode(bool press, xcb_keycode_t keycode)
{
    xcb_connection_t* connection = m_connection.get();
    if (!isValid()) {
        throw std::runtime_error("no keyboard device to type with");
    }
    const KeyboardXcb::Reply<xcb_generic_error_t> error(
        xcb_request_check(connection, KeyboardXcb::sendDeviceKey(connection, m_device, press, keycode)));
    if (error) {
        throw std::runtime_error("the display refused a device key event");
    }
}
