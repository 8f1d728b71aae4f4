#pragma once

#include "Platform/Keyboard/KeyboardXcb.h"

#include <vector>

// Gives the user back keys that a synthetic key sequence let go of while the user held them (Ctrl held over several
// V presses, each pasting the paste stack's next item). Each is pressed again on the very keyboard that holds it
// (XTest's device form), never on the XTest keyboard: the user's own release of the key then lets it go there, and
// nothing this program pressed stays down once the user has let go. A key the user lets go of while the sequence is
// under way is not left pressed either: the keyboards' raw key events, watched on a private connection from watch()
// on, tell whether the user's release came before the press, which is then undone.
class X11HeldKeyRestorer final {
public:
    // A key held on one of the user's keyboards (an XInput slave keyboard, by its id).
    struct DeviceKey {
        quint8 device;
        xcb_keycode_t keycode;
    };

    // Starts watching; to be called before reading which keys the user holds. False, watching nothing, when the
    // display cannot be reached or offers no XInput 2.2.
    bool watch();

    // Lets go of each key on its keyboard and presses it there again, then sets right those the user let go of or
    // pressed again meanwhile. Unwatched, it presses nothing: the user has to press the keys again. False when the
    // display refused a key.
    bool pressAgain(const std::vector<DeviceKey>& keys);

private:
    class KeyStory;

    void readEvents(std::vector<KeyStory>& stories);

    KeyboardXcb::Connection m_connection;
    quint8 m_xinputOpcode = 0;
};
