#pragma once

#include "SharedValues/ObservationRegistrar.h"

#include <utility>

// An observable property (the latest rows of an observed fetch, a permission flag): reading it
// inside an observation body makes that observation re-run when it is set. set() always notifies,
// also when the new value equals the old one. Main thread only.
template <typename T> class ObservedValue {
public:
    ObservedValue() = default;
    explicit ObservedValue(T initial)
        : m_value(std::move(initial))
    {
    }

    T get() const
    {
        m_registrar.access();
        return m_value;
    }

    void set(T value)
    {
        m_value = std::move(value);
        m_registrar.didChange();
    }

private:
    T m_value{};
    ObservationRegistrar m_registrar;
};
