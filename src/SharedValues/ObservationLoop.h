#pragma once

#include "SharedValues/ObservationToken.h"

#include <functional>
#include <memory>
#include <source_location>

class Observation;
class ObservationSubject;

// Runs body at once and again whenever something it read through an ObservationRegistrar (a shared
// value, an ObservedValue) changes. What the body depends on is collected afresh on every run.
// Re-runs happen synchronously inside didChange() on the main thread. A body that changes, directly
// or through other observations, something it read during the same run is not re-entered: it runs
// once more after the current run ends, and changes it makes during that extra run do not ask for
// another, so a body that always writes what it reads cannot loop forever.
// An exception thrown by the body is reported like withErrorReporting() and does not stop the
// observation. Main thread only.
[[nodiscard]] ObservationToken observe(
    std::function<void()> body, std::source_location where = std::source_location::current());

// The machinery behind observe(), ObservationRegistrar and ObservationToken.
class ObservationLoop {
public:
    static ObservationToken observe(std::function<void()> body, const std::source_location& where);
    static std::shared_ptr<ObservationSubject> makeSubject();
    static void recordAccess(const std::shared_ptr<ObservationSubject>& subject);
    static void notifyChange(const std::shared_ptr<ObservationSubject>& subject);
    static void stop(const std::shared_ptr<Observation>& observation);
};
