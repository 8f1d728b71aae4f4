#pragma once

#include <memory>

class Observation;

// Keeps an observation started by observe() alive. Destroying the token, or release(), stops the
// observation for good (its body is never run again and what it captured is freed). Move-only;
// a default-constructed token holds nothing. Main thread only.
class ObservationToken {
public:
    ObservationToken() = default;
    explicit ObservationToken(std::shared_ptr<Observation> observation);
    ObservationToken(ObservationToken&& other) noexcept;
    ObservationToken& operator=(ObservationToken&& other) noexcept;
    ObservationToken(const ObservationToken&) = delete;
    ObservationToken& operator=(const ObservationToken&) = delete;
    ~ObservationToken();

    void release();
    bool isActive() const;

private:
    std::shared_ptr<Observation> m_observation;
};
