#pragma once

#include "Platform/Keyboard/KeyEvent.h"

#include <functional>

// Watches the keys typed into other applications, for abbreviation expansion. Keys another program
// injects (on-screen keyboards, remote-desktop servers, typing tools) count like keys typed by hand.
// This program's own synthetic keys, keys typed into our own windows and modifier keys going down on
// their own (Shift, Ctrl, CapsLock...) are not reported; the modifiers show in the flags of the
// key they modify. What is typed is never logged.
class KeyMonitor {
public:
    using Handler = std::function<void(const KeyEvent&)>;

    virtual ~KeyMonitor() = default;

    // Starts watching, replacing an earlier handler; the handler runs on the main thread for every
    // key that goes down. Returns false, watching nothing, when the display offers no way to watch.
    virtual bool start(Handler handler) = 0;

    // Stops watching; the handler is not called again. Harmless when not started.
    virtual void stop() = 0;
};
