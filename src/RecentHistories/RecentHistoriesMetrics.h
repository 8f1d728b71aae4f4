#pragma once

// The recent-histories panel's fixed sizes: rows of one height, the table exactly as tall as its rows (one
// row at least) plus a small margin, and the title bar above it. Its width may vary, its height may not.
namespace RecentHistoriesMetrics {

inline constexpr int rowHeight = 41;
inline constexpr int tableMargin = 8;
inline constexpr int titleBarHeight = 32 + 1; // the title bar and the line under it
inline constexpr int minimumWidth = 200;
inline constexpr int maximumWidth = 600;
inline constexpr int defaultWidth = 300;

// How many rows are shown: as many histories as were read, at most the limit.
int displayedRowCount(int fetchedCount, int limit);
// The table's height for that many rows (an empty panel keeps the height of one row).
int tableHeight(int rows);
// The panel's height for that many rows.
int panelHeight(int rows);

} // namespace RecentHistoriesMetrics
