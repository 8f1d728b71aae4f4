#pragma once

#include "Platform/Keyboard/KeyboardXcb.h"

#include <QString>

#include <initializer_list>

// Types like a real keyboard: XTest's device form sends the keys through the display's own
// (non-XTest) slave keyboard, so they look to the server and to raw-event listeners exactly like
// keys typed by hand. Xvfb names that device "Xvfb keyboard".
class PhysicalKeyboard final {
public:
    PhysicalKeyboard();

    bool isValid() const { return m_device != 0; }

    void press(quint32 keysym);
    void release(quint32 keysym);
    // Presses the modifiers in order, taps the key, and lets the modifiers go in reverse order.
    void tap(quint32 keysym, std::initializer_list<quint32> modifierKeysyms = {});
    // Taps the key with this keycode, whatever the layout makes of it.
    void tapKeycode(xcb_keycode_t keycode);
    // Taps one key per character of plain ASCII text (lower case letters, digits).
    void type(const QString& text);

private:
    void send(bool press, quint32 keysym);
    void sendKeycode(bool press, xcb_keycode_t keycode);

    KeyboardXcb::Connection m_connection;
    quint8 m_device = 0;
};
