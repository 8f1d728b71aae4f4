#include "SharedValues/ObservationToken.h"

#include "SharedValues/ObservationLoop.h"

#include <utility>

ObservationToken::ObservationToken(std::shared_ptr<Observation> observation)
    : m_observation(std::move(observation))
{
}

ObservationToken::ObservationToken(ObservationToken&& other) noexcept
    : m_observation(std::exchange(other.m_observation, nullptr))
{
}

ObservationToken& ObservationToken::operator=(ObservationToken&& other) noexcept
{
    if (this != &other) {
        release();
        m_observation = std::exchange(other.m_observation, nullptr);
    }
    return *this;
}

ObservationToken::~ObservationToken()
{
    release();
}

void ObservationToken::release()
{
    if (m_observation) {
        ObservationLoop::stop(std::exchange(m_observation, nullptr));
    }
}

bool ObservationToken::isActive() const
{
    return m_observation != nullptr;
}
