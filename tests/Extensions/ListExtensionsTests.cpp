#include "Extensions/ListExtensions.h"

#include <gtest/gtest.h>

#include <QList>

// A long list built to its size takes a row at the end it was given room at without being copied to a new block,
// and keeps its rows; an empty list stays empty.
TEST(ListExtensions, ARoomMadeListTakesARowAtThatEndWhereItsRowsStand)
{
    const auto built = [] {
        QList<int> list;
        list.reserve(100'000);
        for (int i = 0; i < 100'000; ++i) {
            list.append(i);
        }
        return list;
    };

    QList<int> front = built();
    makeRoomAtFront(front);
    ASSERT_EQ(front.size(), 100'000);
    const int* firstRow = &front[0];
    front.prepend(-1);
    EXPECT_EQ(&front[1], firstRow) << "the rows were copied to a new block";
    EXPECT_EQ(front.first(), -1);
    EXPECT_EQ(front.last(), 99'999);

    QList<int> end = built();
    makeRoomAtEnd(end);
    ASSERT_EQ(end.size(), 100'000);
    const int* lastRow = &end[99'999];
    end.append(100'000);
    EXPECT_EQ(&end[99'999], lastRow) << "the rows were copied to a new block";
    EXPECT_EQ(end.first(), 0);

    QList<int> empty;
    makeRoomAtFront(empty);
    makeRoomAtEnd(empty);
    EXPECT_TRUE(empty.isEmpty());
}

// An item removed from either side leaves the list removeAt leaves; one near the front moves the items before it,
// not the many after it, which stay where they stood.
TEST(ListExtensions, AnItemRemovedFromTheShorterSideLeavesTheListRemoveAtLeaves)
{
    const QList<QString> items{ "a", "b", "c", "d", "e", "f", "g" };
    for (qsizetype index = 0; index < items.size(); ++index) {
        QList<QString> removed = items;
        QList<QString> expected = items;
        expected.removeAt(index);
        removeAtShorterSide(removed, index);
        EXPECT_EQ(removed, expected) << index;
    }
    QList<QString> single{ "a" };
    removeAtShorterSide(single, 0);
    EXPECT_TRUE(single.isEmpty());

    QList<int> longList(100'000);
    const int* after = &longList[11];
    removeAtShorterSide(longList, 10);
    EXPECT_EQ(&longList[10], after) << "the items after the removed one moved";
}
