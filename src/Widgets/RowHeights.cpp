#include "Widgets/RowHeights.h"

#include <algorithm>
#include <numeric>

void RowHeights::assign(const std::vector<int>& heights)
{
    m_starts.assign(heights.size() + 1, 0);
    for (std::size_t row = 0; row < heights.size(); ++row) {
        m_starts[row + 1] = m_starts[row] + heights[row];
    }
}

void RowHeights::shift(std::size_t first, std::size_t last, qint64 distance)
{
    if (distance != 0) {
        std::for_each(m_starts.begin() + qsizetype(first), m_starts.begin() + qsizetype(last),
            [distance](qint64& start) { start += distance; });
    }
}

void RowHeights::insert(int row, const std::vector<int>& heights)
{
    if (heights.empty()) {
        return;
    }
    const auto at = std::size_t(std::clamp(row, 0, count()));
    const qint64 before = m_starts[at]; // where the row the new ones go before starts
    const qint64 added = std::accumulate(heights.begin(), heights.end(), qint64(0));
    const bool aboveIsShorter = at <= m_starts.size() - 1 - at;
    // Where the new rows start, after the first (which takes the place of `at`), and where the row they go before
    // starts now: the new rows end where it started when the rows above move up, or start there when the rows below
    // move down.
    const qint64 first = aboveIsShorter ? before - added : before;
    std::vector<qint64> starts(heights.size());
    qint64 next = first;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        next += heights[i];
        starts[i] = next;
    }
    if (aboveIsShorter) {
        shift(0, at + 1, -added);
    } else {
        shift(at + 1, m_starts.size(), added);
    }
    m_starts.insert(m_starts.begin() + qsizetype(at) + 1, starts.begin(), starts.end());
}

void RowHeights::erase(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, count() - 1);
    if (first > last) {
        return;
    }
    const auto from = std::size_t(first);
    const auto to = std::size_t(last) + 1; // the start of the first row kept below
    const qint64 removed = m_starts[to] - m_starts[from];
    if (from < m_starts.size() - 1 - to) {
        // The rows above move down into the place of those removed.
        shift(0, from, removed);
        m_starts.erase(m_starts.begin() + qsizetype(from), m_starts.begin() + qsizetype(to));
    } else {
        // The rows below move up into it.
        m_starts.erase(m_starts.begin() + qsizetype(from) + 1, m_starts.begin() + qsizetype(to) + 1);
        shift(from + 1, m_starts.size(), -removed);
    }
}

bool RowHeights::set(int row, int height)
{
    const auto at = std::size_t(row);
    const qint64 change = height - (m_starts[at + 1] - m_starts[at]);
    if (change == 0) {
        return false;
    }
    if (at + 1 <= m_starts.size() - 1 - at) {
        shift(0, at + 1, -change);
    } else {
        shift(at + 1, m_starts.size(), change);
    }
    return true;
}

int RowHeights::top(int row) const
{
    row = std::clamp(row, 0, count());
    return int(m_starts[std::size_t(row)] - m_starts.front());
}

int RowHeights::rowAt(int y) const
{
    if (y < 0 || y >= total()) {
        return -1;
    }
    // The last row starting at or above y; rows of no height start where the next one does and are skipped.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), m_starts.front() + y);
    return int(after - m_starts.begin()) - 1;
}
