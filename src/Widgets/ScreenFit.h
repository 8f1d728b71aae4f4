#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

// Every window opens wholly on the screen it opens on, at any scale: one larger than the screen's available
// area (its window-manager frame included) is made smaller, one partly off it is moved on, each as little as
// needed. Where a window first opens is its own to choose (its controller, or the window manager); this only
// keeps it on the screen. Main thread only.
namespace ScreenFit {

// `frame` made no larger than `available` and moved as little as needed to lie inside it. An empty area (no
// screen) leaves the frame as it is.
QRect fitted(const QRect& frame, const QRect& available);

// The screen a window of that frame is on: the one holding most of it, else the primary screen (none without
// a screen).
QScreen* screenHolding(const QRect& frame);

// The margins the window manager draws around the window (its title bar and borders): the window's own once the
// window manager has told them, else those of the last decorated window seen (at first, room for a common
// title bar and borders), none for a frameless one.
QMargins frameMargins(const QWidget& window);

// Fits the window into the available area of its screen, its frame included: resized (never below its minimum
// size) and moved, before it is shown or while it is. A maximised or full-screen window is left alone.
void fitOnScreen(QWidget& window);
// The same for a window whose frame is known to stand at `frame`.
void fitFrame(QWidget& window, const QRect& frame);

// Fits the window each time it is shown, and once more when the window manager has framed it (its frame is known
// only then), so that its first opening fits as well as later ones. At that first opening a window whose own area
// lies on the screen is left where it is until then. The window may move or size itself after.
void keepOnScreen(QWidget& window);

} // namespace ScreenFit
