#pragma once

#include "Extensions/FourCharCode.h"
#include "Platform/HotKeys/HotKeyGrabber.h"

#include <functional>
#include <map>
#include <optional>

// What a registration hands back; its owner unregisters the hot key with it.
struct HotKeyReference {
    quint32 signature = 0;
    HotKeyGrabber::Id id = 0;
    bool operator==(const HotKeyReference&) const = default;
};

// Hot keys registered by code (not by the user) that fire when the key goes down, whichever
// application is in front. The paste stack uses it for Ctrl+V while it is open.
class AppHotKeys final {
public:
    // "Qrvn" as a four-character code, first character in the most significant byte. Every
    // reference carries it; a reference with another signature is not ours and is ignored.
    static inline const quint32 signature = fourCharCode(QStringLiteral("Qrvn"));

    // Modifier bits with their classic raw values. Command and Control both mean Ctrl here,
    // Option means Alt.
    struct Modifiers {
        enum Bit : quint64 { command = 256, shift = 512, option = 2048, control = 4096 };
        quint64 rawValue = 0;
        Qt::KeyboardModifiers toQt() const;
    };

    explicit AppHotKeys(HotKeyGrabber& grabber);

    // Grabs the key (a keysym) with the modifiers and calls the handler on every press. Each
    // registration keeps its own handler, also when two share a key. Returns nullopt, logging
    // "Failed to register hotKey: <key>, Modifiers(rawValue: N)" and leaving nothing grabbed, when the
    // modifiers do not fit in 32 bits or the key cannot be grabbed.
    std::optional<HotKeyReference> registerHotKey(quint32 key, Modifiers modifiers, std::function<void()> handler);

    // Lets the key go; its handler is never called again. Foreign or stale references are ignored.
    void unregisterHotKey(HotKeyReference reference);

    // Lets the key go around our own synthetic press of the same combination, keeping the handler.
    void suspend(HotKeyReference reference);
    // Takes it again; false when another program took the key meanwhile (or the reference is not ours).
    bool resume(HotKeyReference reference);

    // Lets every registration of the key with exactly these modifiers go while `work` runs, so that our own
    // synthetic press of that combination reaches the focused window instead of coming back to us, and takes
    // them again afterwards; their handlers stay. Returns false when another program took the key meanwhile
    // (those registrations stay let go until they are unregistered).
    bool suspendWhile(quint32 key, Modifiers modifiers, const std::function<void()>& work);

private:
    struct Combination {
        quint32 key;
        Qt::KeyboardModifiers modifiers;
    };

    HotKeyGrabber& m_grabber;
    std::map<HotKeyGrabber::Id, Combination> m_registered;
};
