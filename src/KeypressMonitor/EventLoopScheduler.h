#pragma once

#include "Database/WorkerPool.h"
#include "KeypressMonitor/Scheduler.h"

#include <QObject>

#include <map>
#include <set>

class QTimer;

// Work run by single-shot timers of the main event loop. Work still pending when this object is
// destroyed never runs.
class EventLoopScheduler final : public Scheduler {
public:
    EventLoopScheduler();
    ~EventLoopScheduler() override;

    Token schedule(std::chrono::milliseconds delay, std::function<void()> work) override;
    // `work` runs on a thread of the scheduler's own, one run after the other; destroying the scheduler waits
    // for the run under way.
    Token runInBackground(std::function<void()> work, std::function<void()> then) override;
    void cancel(Token token) override;

private:
    QObject m_context;
    std::map<Token, QTimer*> m_timers;
    // The background runs whose `then` is still wanted.
    std::set<Token> m_background;
    Token m_nextToken = 1;
    // Declared last, so it is stopped first: a run under way ends before the context its result goes to.
    WorkerPool m_worker{ 1 };
};
