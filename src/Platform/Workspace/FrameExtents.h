#pragma once

#include <functional>

class QWindow;

// The frame a window manager draws around one of this program's windows (its title bar and borders) is known only
// once it has framed the window: it then publishes the frame's extents on the window (_NET_FRAME_EXTENTS), often
// after the window is mapped, and a window whose own area stays where it was gets no Qt event for it.
namespace FrameExtents {

// Calls `published` on the main thread after each publication of the extents of `window`'s frame, once Qt has taken
// them (QWindow::frameMargins() then gives them), for as long as `window` lives. Nothing comes without an X11
// display. Main thread only.
void watch(QWindow& window, std::function<void()> published);

} // namespace FrameExtents
