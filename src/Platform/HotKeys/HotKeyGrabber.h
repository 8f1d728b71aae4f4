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

    // From the next press of this grab's key on, the keys typed after it (its own release included) are kept
    // in order until one of the program's windows gains or loses the focus, releaseHeldKeys() is called or a
    // moment has passed, and then go to whichever window has the focus: a window the handler brings up gets
    // what the user typed before it came. Unknown ids are ignored.
    virtual void holdKeysAfterPress(Id id) = 0;

    // Lets the keys held since a press go on to the focused window at once; nothing when none are held.
    virtual void releaseHeldKeys() = 0;
};
