#pragma once

#include "Platform/HotKeys/HotKeyGrabber.h"

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <xcb/xcb.h>

#include <map>

// Passive key grabs on the root window of Qt's connection; the key events come back through Qt's
// native event filter. Grabs that share a combination share one server grab. A grab that holds the keys
// after its press freezes the keyboard in the display from that press on (a synchronous grab), so that what
// the user types next waits there, in order, instead of going to the window that had the focus.
class X11HotKeyGrabber final : public HotKeyGrabber, private QAbstractNativeEventFilter {
public:
    X11HotKeyGrabber();
    ~X11HotKeyGrabber() override;
    X11HotKeyGrabber(const X11HotKeyGrabber&) = delete;
    X11HotKeyGrabber& operator=(const X11HotKeyGrabber&) = delete;

    std::optional<Id> grab(
        quint32 keysym, Qt::KeyboardModifiers modifiers, Handler onPress, Handler onRelease) override;
    void ungrab(Id id) override;
    void suspend(Id id) override;
    bool resume(Id id) override;
    void holdKeysAfterPress(Id id) override;
    void releaseHeldKeys() override;

private:
    struct Combination {
        xcb_keycode_t keycode;
        quint16 modifiers;
        auto operator<=>(const Combination&) const = default;
    };
    struct Registration {
        Combination combination;
        Handler onPress;
        Handler onRelease;
        bool suspended = false;
        bool down = false;
        bool holdsKeys = false;
    };
    struct ServerGrab {
        int users = 0;
        quint16 lockMask = 0;
        bool freezes = false;
    };
    enum class Hold {
        None,
        UntilKeyUp, // the keyboard is frozen; each key event is let through to us, up to the grab key's release
        UntilFocus, // the keyboard is frozen until a window of ours gains or loses the focus
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool dispatch(xcb_keycode_t keycode, quint16 state, bool press, xcb_timestamp_t time);
    bool continueHold(xcb_keycode_t keycode, bool press);
    bool acquire(Combination combination);
    void release(Combination combination);
    bool wantsFreeze(Combination combination) const;
    bool grabWithLockVariants(Combination combination, quint16 lockMask, bool freezes);
    void ungrabWithLockVariants(Combination combination, quint16 lockMask);

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    quint16 m_lockMask;
    std::map<Id, Registration> m_registrations;
    std::map<Combination, ServerGrab> m_serverGrabs;
    Id m_nextId = 1;
    Hold m_hold = Hold::None;
    xcb_keycode_t m_heldKey = 0;
    QTimer m_holdLimit;
};
