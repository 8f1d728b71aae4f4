#include "RecentHistories/RecentHistoriesMetrics.h"

#include <algorithm>

namespace RecentHistoriesMetrics {

int displayedRowCount(int fetchedCount, int limit)
{
    return std::max(0, std::min(fetchedCount, limit));
}

int tableHeight(int rows)
{
    return std::max(rows, 1) * rowHeight + tableMargin;
}

int panelHeight(int rows)
{
    return tableHeight(rows) + titleBarHeight;
}

} // namespace RecentHistoriesMetrics
