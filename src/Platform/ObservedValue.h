#pragma once

#include "Platform/ObservationRegistrar.h"

#include <utility>

// An observable property (the latest rows of an observed fetch, a permission flag): reading it
// inside an observation body makes that observation re-run when it is set. set() always notifies,
// also when the new value equals the old one. Main thread only.
template <typename T>
class ObservedValue {
public:
    ObservedValue() = default;
    explicit ObservedValue(T initial)
        : value_(std::move(initial))
    {
    }

    T get() const
    {
        registrar_.access();
        return value_;
    }

    void set(T value)
    {
        value_ = std::move(value);
        registrar_.didChange();
    }

private:
    T value_{};
    ObservationRegistrar registrar_;
};
