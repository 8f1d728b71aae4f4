#include "Database/ObservationRegistry.h"

#include "Database/ObservationState.h"

#include <algorithm>

void ObservationRegistry::add(std::shared_ptr<ObservationState> state)
{
    std::lock_guard lock(m_mutex);
    m_states.push_back(std::move(state));
}

void ObservationRegistry::remove(const ObservationState* state)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_states, [state](const auto& candidate) { return candidate.get() == state; });
}

QList<std::shared_ptr<ObservationState>> ObservationRegistry::statesToFetch(const QSet<QString>& changedTables)
{
    QList<std::shared_ptr<ObservationState>> due;
    if (changedTables.isEmpty()) {
        return due;
    }
    std::lock_guard lock(m_mutex);
    for (const auto& state : m_states) {
        if (state->commitArrived(changedTables)) {
            due.append(state);
        }
    }
    return due;
}
