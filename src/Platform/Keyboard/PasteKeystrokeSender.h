#pragma once

// Sends the paste keystroke to the window that has the keyboard focus, after its sender has put what is to
// be pasted on the clipboard. The program's one implementation is its paster (FrontApplicationPaster), which
// lets the paste stack's grab of Ctrl+V go while the keystroke goes out; text expansion pastes through it.
// Main thread only.
class PasteKeystrokeSender {
public:
    virtual ~PasteKeystrokeSender() = default;

    // Ctrl+V, or Ctrl+Shift+V when the application in front is a terminal emulator. Returns false when the
    // key press could not be posted.
    virtual bool sendPasteKeystroke() = 0;
};
