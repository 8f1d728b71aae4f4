#pragma once

#include <memory>

class ObservationRegistry;
class ObservationState;

// Keeps an observation running. Destroying or cancel()ing it stops every later delivery, those already queued
// to the main thread included. Move-only; a default-constructed handle observes nothing.
class DatabaseObservation final {
public:
    DatabaseObservation() = default;
    DatabaseObservation(std::shared_ptr<ObservationState> state, std::weak_ptr<ObservationRegistry> registry);
    ~DatabaseObservation();

    DatabaseObservation(DatabaseObservation&& other) noexcept = default;
    // Cancels the observation this handle held before.
    DatabaseObservation& operator=(DatabaseObservation&& other) noexcept;
    DatabaseObservation(const DatabaseObservation&) = delete;
    DatabaseObservation& operator=(const DatabaseObservation&) = delete;

    void cancel();

private:
    std::shared_ptr<ObservationState> m_state;
    std::weak_ptr<ObservationRegistry> m_registry;
};
