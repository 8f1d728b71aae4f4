#pragma once

#include <QtCore/qnamespace.h>

#include <functional>
#include <optional>

// System-wide hot keys: a key with modifiers that reaches us whichever window has the focus.
// Handlers run on the main thread. CapsLock and NumLock never change whether a hot key matches.
class HotKeyGrabber {
public:
    using Id = quint64;
    using Handler = std::function<void()>;

    virtual ~HotKeyGrabber() = default;

    // Takes the key (the key that makes the keysym) with exactly these modifiers (Shift, Control,
    // Alt, Meta). onPress runs once when it goes down, onRelease once when it comes up again; a key
    // held down does not repeat either. Either handler may be empty. Several grabs of the same
    // combination are allowed; each gets its handlers called. Returns nullopt, with nothing left
    // grabbed, when there is no display, no key makes the keysym or another program holds the key.
    virtual std::optional<Id> grab(quint32 keysym, Qt::KeyboardModifiers modifiers, Handler onPress, Handler onRelease)
        = 0;

    // Lets the key go and forgets its handlers. Unknown ids are ignored.
    virtual void ungrab(Id id) = 0;

    // Lets the key go for a while (our own synthetic keys must reach the focused window) but keeps the
    // grab's handlers; a key still held down since its press no longer holds the keyboard either. Unknown
    // or suspended ids are ignored.
    virtual void suspend(Id id) = 0;

    // Takes a suspended key again. Returns false when another program took it meanwhile; the grab
    // then stays suspended. True for a grab that was not suspended; false for an unknown id.
    virtual bool resume(Id id) = 0;
};
