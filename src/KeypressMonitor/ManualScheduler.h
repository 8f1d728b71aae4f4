#pragma once

#include "KeypressMonitor/Scheduler.h"

#include <map>
#include <utility>

// A scheduler whose time passes only when a test says so. Main thread only.
class ManualScheduler final : public Scheduler {
public:
    Token schedule(std::chrono::milliseconds delay, std::function<void()> work) override;
    // Runs `work` at once, on the calling thread, and `then` as work scheduled with no delay.
    Token runInBackground(std::function<void()> work, std::function<void()> then) override;
    void cancel(Token token) override;

    // Lets the time pass, running the work that falls due in the order of its due time (and, for one
    // time, of scheduling), work scheduled meanwhile included.
    void advance(std::chrono::milliseconds duration);

    std::chrono::milliseconds now() const { return m_now; }
    bool hasPendingWork() const { return !m_pending.empty(); }

private:
    // Keyed by due time and token, so that equal due times keep the scheduling order.
    std::map<std::pair<std::chrono::milliseconds, Token>, std::function<void()>> m_pending;
    std::chrono::milliseconds m_now{ 0 };
    Token m_nextToken = 1;
};
