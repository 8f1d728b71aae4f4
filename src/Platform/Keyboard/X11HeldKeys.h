#pragma once

#include <QtGlobal>

#include <xcb/xcb.h>

#include <bitset>
#include <map>

// The keys each slave keyboard of the display holds down, read through XInput 2: the user's own keyboards one by
// one, and the XTest keyboards that synthetic keys (this program's and other programs') come through, together. The
// server's core state is their union, except that a release through XTest lets a key go there whichever keyboard
// holds it. Empty when the display offers no XInput.
struct X11HeldKeys {
    // By device id; a keyboard that holds nothing is listed too.
    std::map<quint8, std::bitset<256>> byHand;
    std::bitset<256> synthetic;

    // Works on Qt's connection, whose XInput version Qt has announced, as on a private one that announced it.
    static X11HeldKeys read(xcb_connection_t* connection);
};
