#include "Widgets/RowHeights.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// What the heights must answer, worked out the slow way.
void expectAnswersOf(const RowHeights& rows, const std::vector<int>& heights)
{
    ASSERT_EQ(rows.count(), int(heights.size()));
    int top = 0;
    for (int row = 0; row < int(heights.size()); ++row) {
        ASSERT_EQ(rows.top(row), top) << "row " << row;
        ASSERT_EQ(rows.height(row), heights[std::size_t(row)]);
        for (int y = top; y < top + heights[std::size_t(row)]; ++y) {
            ASSERT_EQ(rows.rowAt(y), row) << "y " << y;
        }
        top += heights[std::size_t(row)];
    }
    EXPECT_EQ(rows.total(), top);
    EXPECT_EQ(rows.rowAt(-1), -1);
    EXPECT_EQ(rows.rowAt(top), -1);
}

} // namespace

TEST(RowHeightsTest, InsertsRemovalsAndChangesAnywhereGiveWhatCountingFromTheTopGives)
{
    RowHeights rows;
    std::vector<int> heights;
    expectAnswersOf(rows, heights);
    rows.assign({ 10, 0, 30, 5 });
    heights = { 10, 0, 30, 5 };
    expectAnswersOf(rows, heights);

    QRandomGenerator random(7);
    for (int step = 0; step < 300; ++step) {
        const int count = int(heights.size());
        switch (random.bounded(3)) {
        case 0: {
            const int at = random.bounded(count + 1);
            std::vector<int> added(std::size_t(1 + random.bounded(3)));
            for (int& height : added) {
                height = random.bounded(4) == 0 ? 0 : random.bounded(1, 60);
            }
            rows.insert(at, added);
            heights.insert(heights.begin() + at, added.begin(), added.end());
            break;
        }
        case 1:
            if (count > 0) {
                const int first = random.bounded(count);
                const int last = std::min(count - 1, first + random.bounded(3));
                rows.erase(first, last);
                heights.erase(heights.begin() + first, heights.begin() + last + 1);
            }
            break;
        default:
            if (count > 0) {
                const int row = random.bounded(count);
                const int height = random.bounded(60);
                EXPECT_EQ(rows.set(row, height), heights[std::size_t(row)] != height);
                heights[std::size_t(row)] = height;
            }
            break;
        }
        // Asking in between brings only some starts up to date; the next change must still be counted.
        if (step % 7 == 0) {
            expectAnswersOf(rows, heights);
        } else if (!heights.empty()) {
            (void)rows.top(random.bounded(int(heights.size())));
        }
    }
    expectAnswersOf(rows, heights);
}

TEST(RowHeightsTest, RemovingPastTheEndOrNothingKeepsTheRows)
{
    RowHeights rows;
    rows.assign({ 4, 6 });
    rows.erase(5, 9);
    rows.erase(1, 0);
    expectAnswersOf(rows, { 4, 6 });
    rows.erase(1, 9);
    expectAnswersOf(rows, { 4 });
    rows.clear();
    expectAnswersOf(rows, {});
}
