#include "Database/DatabaseObservation.h"

#include "Database/ObservationRegistry.h"
#include "Database/ObservationState.h"

DatabaseObservation::DatabaseObservation(
    std::shared_ptr<ObservationState> state, std::weak_ptr<ObservationRegistry> registry)
    : m_state(std::move(state))
    , m_registry(std::move(registry))
{
}

DatabaseObservation::~DatabaseObservation()
{
    cancel();
}

DatabaseObservation& DatabaseObservation::operator=(DatabaseObservation&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_state = std::move(other.m_state);
        m_registry = std::move(other.m_registry);
    }
    return *this;
}

void DatabaseObservation::cancel()
{
    if (!m_state) {
        return;
    }
    m_state->cancel();
    if (const auto registry = m_registry.lock()) {
        registry->remove(m_state.get());
    }
    m_state.reset();
    m_registry.reset();
}
