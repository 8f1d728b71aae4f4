#include "Settings/RecentHistoriesLimit.h"

std::optional<RecentHistoriesLimit> recentHistoriesLimitFromRawValue(int rawValue)
{
    return caseWithIntegerValue(allRecentHistoriesLimits, rawValue);
}

QString title(RecentHistoriesLimit limit)
{
    return QString::number(static_cast<int>(limit));
}
