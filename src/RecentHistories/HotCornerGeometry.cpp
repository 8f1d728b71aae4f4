#include "RecentHistories/HotCornerGeometry.h"

namespace HotCornerGeometry {

namespace {

using Position = RecentHistoriesHotCornerPosition;

// The offset that centres a length inside another.
int centred(int outer, int inner)
{
    return (outer - inner) / 2;
}

} // namespace

QRect handleFrame(const QRect& screen, Position position)
{
    switch (position) {
    case Position::Left:
        return QRect(screen.x(), screen.y() + centred(screen.height(), handleLength), handleThickness, handleLength);
    case Position::Bottom:
        return QRect(screen.x() + centred(screen.width(), handleLength), screen.y() + screen.height() - handleThickness,
            handleLength, handleThickness);
    case Position::Right:
        break;
    }
    return QRect(screen.x() + screen.width() - handleThickness, screen.y() + centred(screen.height(), handleLength),
        handleThickness, handleLength);
}

QRect slidInFrame(const QRect& screen, Position position, const QSize& panel)
{
    switch (position) {
    case Position::Left:
        return QRect(QPoint(screen.x(), screen.y() + centred(screen.height(), panel.height())), panel);
    case Position::Bottom:
        return QRect(
            QPoint(screen.x() + centred(screen.width(), panel.width()), screen.y() + screen.height() - panel.height()),
            panel);
    case Position::Right:
        break;
    }
    return QRect(
        QPoint(screen.x() + screen.width() - panel.width(), screen.y() + centred(screen.height(), panel.height())),
        panel);
}

QRect parkedFrame(const QRect& screen, Position position, const QSize& panel)
{
    switch (position) {
    case Position::Left:
        return QRect(QPoint(screen.x() - panel.width(), screen.y() + centred(screen.height(), panel.height())), panel);
    case Position::Bottom:
        return QRect(QPoint(screen.x() + centred(screen.width(), panel.width()), screen.y() + screen.height()), panel);
    case Position::Right:
        break;
    }
    // On the right edge the panel waits one panel width beyond the edge, not touching it.
    return QRect(
        QPoint(screen.x() + screen.width() + panel.width(), screen.y() + centred(screen.height(), panel.height())),
        panel);
}

QRect hotCornerZone(const QRect& screen, Position position, const QSize& panel)
{
    const QRect slidIn = slidInFrame(screen, position, panel);
    switch (position) {
    case Position::Left:
        return QRect(screen.x(), slidIn.y(), zoneDepth, slidIn.height());
    case Position::Bottom:
        return QRect(slidIn.x(), screen.y() + screen.height() - zoneDepth, slidIn.width(), zoneDepth);
    case Position::Right:
        break;
    }
    return QRect(screen.x() + screen.width() - zoneDepth, slidIn.y(), zoneDepth, slidIn.height());
}

bool pointerIsInside(bool parked, const QPoint& pointer, const QRect& zone, const QRect& slidIn)
{
    return zone.contains(pointer) || (!parked && slidIn.contains(pointer));
}

CornerRadii handleCornerRadii(Position position, int radius)
{
    switch (position) {
    case Position::Left:
        return { 0, radius, radius, 0 };
    case Position::Bottom:
        return { radius, radius, 0, 0 };
    case Position::Right:
        break;
    }
    return { radius, 0, 0, radius };
}

} // namespace HotCornerGeometry
