#include "Platform/Keyboard/X11KeyboardMap.h"

#include "Platform/Keyboard/KeyboardXcb.h"

#include <xcb/xcb_keysyms.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>

X11KeyboardMap::X11KeyboardMap(xcb_connection_t* connection)
    : m_connection(connection)
    , m_symbols(xcb_key_symbols_alloc(connection))
{
    readModifierMapping();
}

X11KeyboardMap::~X11KeyboardMap()
{
    xcb_key_symbols_free(m_symbols);
}

std::optional<xcb_keycode_t> X11KeyboardMap::keycodeFor(quint32 keysym) const
{
    const KeyboardXcb::Reply<xcb_keycode_t> keycodes(xcb_key_symbols_get_keycode(m_symbols, keysym));
    if (!keycodes || keycodes.get()[0] == XCB_NO_SYMBOL) {
        return std::nullopt;
    }
    return keycodes.get()[0];
}

quint16 X11KeyboardMap::modifierMask(Qt::KeyboardModifiers modifiers) const
{
    quint16 mask = 0;
    if (modifiers & Qt::ShiftModifier) {
        mask |= XCB_MOD_MASK_SHIFT;
    }
    if (modifiers & Qt::ControlModifier) {
        mask |= XCB_MOD_MASK_CONTROL;
    }
    if (modifiers & Qt::AltModifier) {
        mask |= m_altMask;
    }
    if (modifiers & Qt::MetaModifier) {
        mask |= m_superMask;
    }
    return mask;
}

quint16 X11KeyboardMap::lockMask() const
{
    return XCB_MOD_MASK_LOCK | m_numLockMask;
}

bool X11KeyboardMap::isModifierKey(xcb_keycode_t keycode) const
{
    return std::find(m_modifierKeys.begin(), m_modifierKeys.end(), keycode) != m_modifierKeys.end();
}

std::vector<xcb_keycode_t> X11KeyboardMap::keysHeldDown() const
{
    const KeyboardXcb::Reply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr));
    std::vector<xcb_keycode_t> held;
    if (!keymap) {
        return held;
    }
    for (int keycode = 8; keycode < 256; ++keycode) {
        if (keymap->keys[keycode / 8] & (1 << (keycode % 8))) {
            held.push_back(static_cast<xcb_keycode_t>(keycode));
        }
    }
    return held;
}

void X11KeyboardMap::readModifierMapping()
{
    const KeyboardXcb::Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!mapping) {
        return;
    }
    const int perModifier = mapping->keycodes_per_modifier;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
    for (int bit = 0; bit < 8; ++bit) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = keycodes[bit * perModifier + i];
            if (keycode == XCB_NO_SYMBOL) {
                continue;
            }
            m_modifierKeys.push_back(keycode);
            const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(m_symbols, keycode, 0);
            const auto mask = static_cast<quint16>(1 << bit);
            if (keysym == XKB_KEY_Alt_L || keysym == XKB_KEY_Alt_R || keysym == XKB_KEY_Meta_L) {
                m_altMask = mask;
            } else if (keysym == XKB_KEY_Super_L || keysym == XKB_KEY_Super_R) {
                m_superMask = mask;
            } else if (keysym == XKB_KEY_Num_Lock) {
                m_numLockMask = mask;
            }
        }
    }
}
