#pragma once

#include "Settings/RecentHistoriesHotCornerPosition.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the hot corner's pieces go on the screen the panel belongs to, in global coordinates (a screen
// right of another starts at its x; y grows downwards). Everything is centred on the chosen edge.
namespace HotCornerGeometry {

inline constexpr int handleThickness = 7;
inline constexpr int handleLength = 60;
inline constexpr int handleCornerRadius = 4;
// How close to the edge the pointer must come.
inline constexpr int zoneDepth = 2;

// The handle: a 7 by 60 strip against the middle of the edge (60 by 7 at the bottom).
QRect handleFrame(const QRect& screen, RecentHistoriesHotCornerPosition position);

// The panel slid in: against the edge, centred along it.
QRect slidInFrame(const QRect& screen, RecentHistoriesHotCornerPosition position, const QSize& panel);

// The panel parked beyond the edge, centred along it: touching the left and bottom edges from outside, one
// panel width away from the right edge.
QRect parkedFrame(const QRect& screen, RecentHistoriesHotCornerPosition position, const QSize& panel);

// Where the pointer shows the panel: the strip along the edge, zoneDepth deep, as long as the slid-in
// panel's side on that edge.
QRect hotCornerZone(const QRect& screen, RecentHistoriesHotCornerPosition position, const QSize& panel);

// Whether the pointer is where the panel belongs: in the hot corner while the panel is parked; in the
// slid-in panel or the hot corner while it is slid in.
bool pointerIsInside(bool parked, const QPoint& pointer, const QRect& zone, const QRect& slidIn);

// The radii of the handle outline's corners, top left, top right, bottom right, bottom left: square on the
// screen-edge side.
struct CornerRadii {
    int topLeft;
    int topRight;
    int bottomRight;
    int bottomLeft;
    bool operator==(const CornerRadii&) const = default;
};
CornerRadii handleCornerRadii(RecentHistoriesHotCornerPosition position, int radius);

} // namespace HotCornerGeometry
