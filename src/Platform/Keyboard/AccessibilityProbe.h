#pragma once

#include <functional>

// What the display offers for sending synthetic keys and watching keys. X11 has no permission to
// grant: keyboard access is there when the X server offers these extensions.
struct KeyboardAccessReport {
    bool display = false; // connected to an X11 display at all
    bool xtest = false; // XTest: posting synthetic keys (paste, text expansion)
    bool xkb = false; // XKB: the keyboard map and detectable autorepeat
    bool xinput = false; // XInput 2.2: raw key events for text expansion

    bool isComplete() const { return display && xtest && xkb && xinput; }
    bool operator==(const KeyboardAccessReport&) const = default;
};

// Whether synthetic keys and the key monitor can work on this display.
class AccessibilityProbe {
public:
    virtual ~AccessibilityProbe() = default;

    // Asks the display afresh. Without a display, or on a non-X11 platform, nothing is offered.
    virtual KeyboardAccessReport keyboardAccess() const = 0;

    // Runs `changed` on the main thread when the answer last given may no longer hold although nobody
    // asked (the display it came from went away), so that a watcher asks again instead of polling. One
    // watcher at a time: a later call replaces the handler, an empty one removes it.
    virtual void setChangeHandler(std::function<void()> changed) = 0;

    // True when the display offers everything posting keys (XTest, XKB) and watching keys (XInput 2.2)
    // need.
    bool isTrusted() const { return keyboardAccess().isComplete(); }
};
