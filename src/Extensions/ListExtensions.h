#pragma once

#include <QList>

#include <algorithm>

// A list built to its size has no room at either end, so the first insertion at its top, or the first append
// past its end, copies the whole list into a new block (at 100,000 rows, tens of milliseconds with the memory
// faulted in). A long list that then grows at one end, one row per copy, makes that room once when it is built,
// where copying it costs what building it did; Qt keeps room at that end as the list grows there.
template <typename T> void makeRoomAtFront(QList<T>& list)
{
    if (!list.isEmpty()) {
        list.prepend(T());
        list.removeFirst();
    }
}

template <typename T> void makeRoomAtEnd(QList<T>& list)
{
    if (!list.isEmpty()) {
        list.append(T());
        list.removeLast();
    }
}

// Removes the item at `index`, moving the items on its shorter side: QList moves every item after it, so an item
// near the top of a long list (a history copied again, leaving its place among the newest) would move the rest.
template <typename T> void removeAtShorterSide(QList<T>& list, qsizetype index)
{
    if (index < list.size() / 2) {
        std::move_backward(list.begin(), list.begin() + index, list.begin() + index + 1);
        list.removeFirst();
    } else {
        list.removeAt(index);
    }
}
