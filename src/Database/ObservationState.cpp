#include "Database/ObservationState.h"

ObservationState::ObservationState(Fetch fetch, ErrorHandler onError)
    : m_fetch(std::move(fetch))
    , m_onError(std::move(onError))
{
}

void ObservationState::start()
{
    std::lock_guard lock(m_mutex);
    m_running = true;
}

bool ObservationState::commitArrived(const QSet<QString>& changedTables)
{
    std::lock_guard lock(m_mutex);
    if (!isAlive()) {
        return false;
    }
    if (m_running) {
        m_changedWhileRunning.unite(changedTables);
        return false;
    }
    m_running = touches(changedTables);
    return m_running;
}

bool ObservationState::fetchFinished(const std::optional<QSet<QString>>& readTables)
{
    std::lock_guard lock(m_mutex);
    m_watchesEverything = !readTables.has_value();
    m_readTables = readTables.value_or(QSet<QString>());
    m_running = isAlive() && touches(m_changedWhileRunning);
    m_changedWhileRunning.clear();
    return m_running;
}

bool ObservationState::touches(const QSet<QString>& changedTables) const
{
    return m_watchesEverything ? !changedTables.isEmpty() : m_readTables.intersects(changedTables);
}
