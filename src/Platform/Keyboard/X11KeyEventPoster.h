#pragma once

#include "Platform/Keyboard/KeyEventPoster.h"

#include <xcb/xcb.h>

class X11KeyMonitor;

// Posts through the XTest extension on Qt's connection. The keys it posts are not reported by the key
// monitor it is given (which must outlive it): this program never expands what it types itself.
class X11KeyEventPoster final : public KeyEventPoster {
public:
    explicit X11KeyEventPoster(X11KeyMonitor* keyMonitor = nullptr);

    bool postKeyPress(quint32 keysym, Qt::KeyboardModifiers modifiers) override;

private:
    xcb_connection_t* m_connection;
    X11KeyMonitor* m_keyMonitor;
};
