#include "Platform/ObservationToken.h"

#include "Platform/ObservationLoop.h"

#include <utility>

ObservationToken::ObservationToken(std::shared_ptr<Observation> observation)
    : observation_(std::move(observation))
{
}

ObservationToken::ObservationToken(ObservationToken&& other) noexcept
    : observation_(std::exchange(other.observation_, nullptr))
{
}

ObservationToken& ObservationToken::operator=(ObservationToken&& other) noexcept
{
    if (this != &other) {
        release();
        observation_ = std::exchange(other.observation_, nullptr);
    }
    return *this;
}

ObservationToken::~ObservationToken()
{
    release();
}

void ObservationToken::release()
{
    if (observation_) {
        ObservationLoop::stop(std::exchange(observation_, nullptr));
    }
}

bool ObservationToken::isActive() const
{
    return observation_ != nullptr;
}
