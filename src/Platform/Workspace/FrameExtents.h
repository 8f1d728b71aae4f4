#pragma once

#include <QRect>

#include <functional>
#include <optional>

class QWindow;

// The frame a window manager draws around one of this program's windows (its title bar and borders) is known only
// once it has framed the window: it then publishes the frame's extents on the window (_NET_FRAME_EXTENTS), often
// after the window is mapped, and a window whose own area stays where it was gets no Qt event for it.
namespace FrameExtents {

// Calls `published` on the main thread after each publication of the extents of `window`'s frame, once Qt has taken
// them (QWindow::frameMargins() then gives them), for as long as `window` lives. Nothing comes without an X11
// display. Main thread only.
void watch(QWindow& window, std::function<void()> published);

// Where the window's frame is on the screen now, asked of the X server (the window's own area and the extents the
// window manager published), in the window's logical pixels: what Qt knows may be older, when the extents come before
// the move that placed the window. None without a display, before the window is framed, or for a window not created.
// One round trip. Main thread only.
std::optional<QRect> currentFrame(QWindow& window);

} // namespace FrameExtents
