#pragma once

#include <QtGlobal>

#include <deque>
#include <vector>

// The heights of a list's rows and where each row starts, for lists of many rows of different heights. The starts
// are kept in a frame of their own, of which only differences count: rows inserted, removed or resized move the
// starts on the shorter side of the change only, so a copy that adds a row at the top of a long list while its
// oldest row leaves the bottom moves no other row's start, and no row that stayed is measured again. Finding the
// row at a height is a binary search. Heights are in pixels, zero or more. Not thread-safe.
class RowHeights final {
public:
    int count() const { return int(m_starts.size()) - 1; }

    void assign(const std::vector<int>& heights);
    void clear() { assign({}); }
    // Rows at `row` and after it move down.
    void insert(int row, const std::vector<int>& heights);
    // Removes rows first to last, both included.
    void erase(int first, int last);
    // True when the row's height changed.
    bool set(int row, int height);

    int height(int row) const { return int(m_starts[std::size_t(row) + 1] - m_starts[std::size_t(row)]); }
    // Where the row starts; count() gives the height of all rows.
    int top(int row) const;
    int total() const { return top(count()); }
    // The row that holds that height, -1 above the first row and at or below the end of the last.
    int rowAt(int y) const;

private:
    // Moves the starts of [first, last) by `distance`.
    void shift(std::size_t first, std::size_t last, qint64 distance);

    // m_starts[i] is where row i starts and m_starts[count()] where the last row ends.
    std::deque<qint64> m_starts{ 0 };
};
