#pragma once

#include <vector>

// The heights of a list's rows and where each row starts, for lists of many rows of different heights. Rows
// inserted or removed anywhere cost a move of the heights and one pass over the starts when next asked for,
// never a measure of the rows that stayed; finding the row at a height is a binary search. Heights are in
// pixels, zero or more. Not thread-safe (the starts are brought up to date on read).
class RowHeights final {
public:
    int count() const { return int(m_heights.size()); }

    void assign(std::vector<int> heights);
    void clear() { assign({}); }
    // Rows at `row` and after it move down.
    void insert(int row, const std::vector<int>& heights);
    // Removes rows first to last, both included.
    void erase(int first, int last);
    // True when the row's height changed.
    bool set(int row, int height);

    int height(int row) const { return m_heights[std::size_t(row)]; }
    // Where the row starts; count() gives the height of all rows.
    int top(int row) const;
    int total() const { return top(count()); }
    // The row that holds that height, -1 above the first row and at or below the end of the last.
    int rowAt(int y) const;

private:
    // The starts of the rows after this one may be wrong; its own is right.
    void invalidateAfter(int row);
    void bringTopsUpTo(int row) const;

    std::vector<int> m_heights;
    // m_tops[i] is where row i starts, valid for i <= m_validTops; m_tops has count() + 1 entries.
    mutable std::vector<int> m_tops{ 0 };
    mutable int m_validTops = 0;
};
