#pragma once

#include "KeypressMonitor/Scheduler.h"

#include <QObject>

#include <map>

class QTimer;

// Work run by single-shot timers of the main event loop. Work still pending when this object is
// destroyed never runs.
class EventLoopScheduler final : public Scheduler {
public:
    EventLoopScheduler();
    ~EventLoopScheduler() override;

    Token schedule(std::chrono::milliseconds delay, std::function<void()> work) override;
    void cancel(Token token) override;

private:
    QObject m_context;
    std::map<Token, QTimer*> m_timers;
    Token m_nextToken = 1;
};
