#pragma once

#include <QtCore/qnamespace.h>

#include <xcb/xcb.h>

#include <optional>
#include <vector>

struct _XCBKeySymbols;

// The server's current keyboard mapping as the X11 keyboard facilities need it: which key makes a
// keysym, and which X modifier bit stands for Alt, Super and NumLock (they are not fixed; Mod1,
// Mod4 and Mod2 are only the usual choice). Read once at construction; make a new one when the
// mapping may have changed.
class X11KeyboardMap final {
public:
    explicit X11KeyboardMap(xcb_connection_t* connection);
    ~X11KeyboardMap();
    X11KeyboardMap(const X11KeyboardMap&) = delete;
    X11KeyboardMap& operator=(const X11KeyboardMap&) = delete;

    // The first key that makes the keysym in any column of the mapping; nullopt when no key does.
    std::optional<xcb_keycode_t> keycodeFor(quint32 keysym) const;

    // The X modifier mask for Shift, Control, Alt and Meta (Super); other Qt modifiers are ignored.
    quint16 modifierMask(Qt::KeyboardModifiers modifiers) const;

    // The bits that must not change what a hot key means: CapsLock and NumLock.
    quint16 lockMask() const;

    // Whether the key is bound to any modifier bit.
    bool isModifierKey(xcb_keycode_t keycode) const;

    // The keys the server holds down right now; empty when the query fails.
    std::vector<xcb_keycode_t> keysHeldDown() const;

private:
    void readModifierMapping();

    xcb_connection_t* m_connection;
    _XCBKeySymbols* m_symbols;
    std::vector<xcb_keycode_t> m_modifierKeys;
    quint16 m_altMask = XCB_MOD_MASK_1;
    quint16 m_superMask = XCB_MOD_MASK_4;
    quint16 m_numLockMask = XCB_MOD_MASK_2;
};
