#pragma once

#include <QDateTime>

// Where the program's "now" comes from. Everything that stamps a record asks Clock::now(), so tests can
// install a clock they move by hand instead of sleeping until two dates differ. Thread-safe.
class Clock {
public:
    virtual ~Clock() = default;

    // The current moment in UTC.
    virtual QDateTime currentTime() const = 0;

    // The installed clock's current moment (the system clock unless a test installed another).
    static QDateTime now();

    // Installs a clock for the whole process; nullptr puts the system clock back. The clock must outlive
    // its installation. Meant for tests and the composition root.
    static void install(const Clock* clock);
};
