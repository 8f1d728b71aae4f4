#include "KeypressMonitor/EventLoopScheduler.h"

#include "Core/MainThread.h"

#include <QTimer>

EventLoopScheduler::EventLoopScheduler() = default;

EventLoopScheduler::~EventLoopScheduler() = default;

Scheduler::Token EventLoopScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> work)
{
    const Token token = m_nextToken++;
    auto* timer = new QTimer(&m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &m_context, [this, token, work = std::move(work)] {
        cancel(token);
        work();
    });
    m_timers.emplace(token, timer);
    timer->start(delay);
    return token;
}

Scheduler::Token EventLoopScheduler::runInBackground(std::function<void()> work, std::function<void()> then)
{
    const Token token = m_nextToken++;
    m_background.insert(token);
    m_worker.post([this, token, work = std::move(work), then = std::move(then)]() mutable {
        work();
        asyncOnMain(&m_context, [this, token, then = std::move(then)] {
            if (m_background.erase(token) > 0) {
                then();
            }
        });
    });
    return token;
}

void EventLoopScheduler::cancel(Token token)
{
    m_background.erase(token);
    const auto found = m_timers.find(token);
    if (found == m_timers.end()) {
        return;
    }
    found->second->stop();
    found->second->deleteLater();
    m_timers.erase(found);
}
