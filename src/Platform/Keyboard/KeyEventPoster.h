#pragma once

#include <QtCore/qnamespace.h>

// Posts synthetic key presses to whatever window has the keyboard focus, as if typed.
class KeyEventPoster {
public:
    virtual ~KeyEventPoster() = default;

    // Presses the key that makes the keysym and lets it go again, with exactly the given modifiers
    // (Shift, Control, Alt, Meta) held around it; modifiers the user still holds are released
    // first, so a shortcut's Ctrl+Alt never turns a posted Ctrl+V into Ctrl+Alt+V. Returns false,
    // having posted nothing, when there is no display or no key makes the keysym or a modifier;
    // false also when the server refused part of the sequence.
    virtual bool postKeyPress(quint32 keysym, Qt::KeyboardModifiers modifiers) = 0;
};
