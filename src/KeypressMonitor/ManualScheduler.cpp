#include "KeypressMonitor/ManualScheduler.h"

#include <algorithm>

Scheduler::Token ManualScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> work)
{
    const Token token = m_nextToken++;
    m_pending.emplace(std::pair(m_now + std::max(delay, std::chrono::milliseconds(0)), token), std::move(work));
    return token;
}

Scheduler::Token ManualScheduler::runInBackground(std::function<void()> work, std::function<void()> then)
{
    work();
    return schedule(std::chrono::milliseconds(0), std::move(then));
}

void ManualScheduler::cancel(Token token)
{
    std::erase_if(m_pending, [token](const auto& entry) { return entry.first.second == token; });
}

void ManualScheduler::advance(std::chrono::milliseconds duration)
{
    const std::chrono::milliseconds end = m_now + duration;
    while (!m_pending.empty() && m_pending.begin()->first.first <= end) {
        const auto first = m_pending.begin();
        m_now = first->first.first;
        std::function<void()> work = std::move(first->second);
        m_pending.erase(first);
        work();
    }
    m_now = end;
}
