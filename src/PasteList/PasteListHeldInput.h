#pragma once

#include <QList>

#include <functional>

// Keys and clicks that act on the rows, held while the rows shown wait for a read and performed, in the order
// they came, once it arrived: Return pressed on a list whose newest copy is still being read pastes that copy,
// not the row it replaces. From the first input held on, everything after it waits too, so that what the user
// typed keeps its order. Nothing waits on the interface thread: the input is kept and the event loop goes on.
// Main thread only.
class PasteListHeldInput final {
public:
    // Whether the rows shown wait for a read.
    explicit PasteListHeldInput(std::function<bool()> isReading);

    // Keeps `act` for release() when it acts on the rows while they wait for a read, or when input is held
    // already, and answers true; otherwise answers false, and the caller acts now.
    bool holds(bool actsOnRows, const std::function<void()>& act);
    bool isHolding() const { return !m_held.isEmpty(); }

    // Performs what is held, in order, until the rows wait for a read again.
    void release();
    // Forgets what is held (the panel hid).
    void clear() { m_held.clear(); }

private:
    std::function<bool()> m_isReading;
    QList<std::function<void()>> m_held;
    bool m_releasing = false;
};
