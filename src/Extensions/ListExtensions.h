#pragma once

#include <QList>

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
