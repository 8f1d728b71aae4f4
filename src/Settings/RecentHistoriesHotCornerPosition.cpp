#include "Settings/RecentHistoriesHotCornerPosition.h"

#include <QCoreApplication>

std::optional<RecentHistoriesHotCornerPosition> hotCornerPositionFromRawValue(int rawValue)
{
    return caseWithIntegerValue(allHotCornerPositions, rawValue);
}

QString title(RecentHistoriesHotCornerPosition position)
{
    switch (position) {
    case RecentHistoriesHotCornerPosition::Left:
        return QCoreApplication::translate("RecentHistoriesHotCornerPosition", "Left");
    case RecentHistoriesHotCornerPosition::Bottom:
        return QCoreApplication::translate("RecentHistoriesHotCornerPosition", "Bottom");
    case RecentHistoriesHotCornerPosition::Right:
        break;
    }
    return QCoreApplication::translate("RecentHistoriesHotCornerPosition", "Right");
}
