#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where the main window opens: where it was when it was last closed, else at its default size where the window
// manager puts it; in both cases moved and, when larger, shrunk into the available area of its screen, so that
// a window saved on a larger screen or at another scale never opens off screen. Main thread only.
namespace MainWindowFrame {

// `frame` moved, and shrunk where it is larger, so that it lies inside `available`.
QRect clamped(const QRect& frame, const QRect& available);

// Places the window where it was saved (on the screen that holds most of it, else the primary one), else gives
// it the default size; clamped either way, with its frame. Before each showing of the window, which the window
// manager would otherwise place anew.
void restore(QWidget& window, QSize defaultSize);

// Remembers where the window is, its own area without the window manager's frame (its normal place when it is
// maximised).
void save(const QWidget& window);

} // namespace MainWindowFrame
