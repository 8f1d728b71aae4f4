#pragma once

#include "Core/Clock.h"

#include <atomic>
#include <chrono>

// A clock that stands still until the test moves it. Installed for its lifetime.
class TestClock final : public Clock {
public:
    explicit TestClock(qint64 secondsSinceEpoch = 1'700'000'000)
        : m_seconds(secondsSinceEpoch)
    {
        Clock::install(this);
    }
    ~TestClock() override { Clock::install(nullptr); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    QDateTime currentTime() const override { return QDateTime::fromSecsSinceEpoch(m_seconds.load(), Qt::UTC); }

    void advance(std::chrono::seconds by) { m_seconds += by.count(); }
    void set(qint64 secondsSinceEpoch) { m_seconds = secondsSinceEpoch; }

private:
    std::atomic<qint64> m_seconds;
};
