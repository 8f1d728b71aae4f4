#pragma once

#include "Platform/Keyboard/KeyEventPoster.h"

#include <xcb/xcb.h>

// Posts through the XTest extension on Qt's connection.
class X11KeyEventPoster final : public KeyEventPoster {
public:
    X11KeyEventPoster();

    bool postKeyPress(quint32 keysym, Qt::KeyboardModifiers modifiers) override;

private:
    xcb_connection_t* m_connection;
};
