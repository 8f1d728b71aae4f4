#include "Widgets/RowHeights.h"

#include <algorithm>

void RowHeights::assign(std::vector<int> heights)
{
    m_heights = std::move(heights);
    m_tops.assign(m_heights.size() + 1, 0);
    m_validTops = 0;
}

void RowHeights::insert(int row, const std::vector<int>& heights)
{
    row = std::clamp(row, 0, count());
    m_heights.insert(m_heights.begin() + row, heights.begin(), heights.end());
    m_tops.resize(m_heights.size() + 1);
    invalidateAfter(row);
}

void RowHeights::erase(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, count() - 1);
    if (first > last) {
        return;
    }
    m_heights.erase(m_heights.begin() + first, m_heights.begin() + last + 1);
    m_tops.resize(m_heights.size() + 1);
    invalidateAfter(first);
}

bool RowHeights::set(int row, int height)
{
    if (m_heights[std::size_t(row)] == height) {
        return false;
    }
    m_heights[std::size_t(row)] = height;
    invalidateAfter(row);
    return true;
}

int RowHeights::top(int row) const
{
    row = std::clamp(row, 0, count());
    bringTopsUpTo(row);
    return m_tops[std::size_t(row)];
}

int RowHeights::rowAt(int y) const
{
    if (y < 0 || y >= total()) {
        return -1;
    }
    // The last row starting at or above y; rows of no height start where the next one does and are skipped.
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return int(after - m_tops.begin()) - 1;
}

void RowHeights::invalidateAfter(int row)
{
    m_validTops = std::min(m_validTops, row);
}

void RowHeights::bringTopsUpTo(int row) const
{
    for (int i = m_validTops; i < row; ++i) {
        m_tops[std::size_t(i) + 1] = m_tops[std::size_t(i)] + m_heights[std::size_t(i)];
    }
    m_validTops = std::max(m_validTops, row);
}
