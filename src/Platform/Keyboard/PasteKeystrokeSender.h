#pragma once

#include "Platform/Keyboard/PasteKeystroke.h"

#include <optional>

// Sends the paste keystroke to the window that has the keyboard focus, after its sender has put what is to
// be pasted on the clipboard. The program's one implementation is its paster (FrontApplicationPaster), which
// lets the paste stack's grab of Ctrl+V go while the keystroke goes out; text expansion pastes through it.
// Main thread only.
class PasteKeystrokeSender {
public:
    virtual ~PasteKeystrokeSender() = default;

    // Readies a paste of the clipboard's content into the application in front and tells the key that will
    // paste it there: for Shift+Insert the clipboard's content is put on PRIMARY too. None when that
    // application is known to take no paste (PRIMARY could not be had for it): then no key is to be sent.
    virtual std::optional<PasteKeystroke> preparePaste() = 0;

    // Sends the keystroke preparePaste() told. Returns false when the key press could not be posted.
    virtual bool sendPasteKeystroke(PasteKeystroke keystroke) = 0;
};
