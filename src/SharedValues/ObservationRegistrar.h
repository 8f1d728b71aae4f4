#pragma once

#include <memory>

class ObservationSubject;

// Embedded in anything observable. access() tells the observation running on this thread (if any)
// that the value was read; didChange() re-runs, synchronously, every observation that read the
// value during its last run. didChange() on another thread is handed to the main thread.
//
// A copy starts without observers: observers follow the object they read, not its value.
class ObservationRegistrar {
public:
    ObservationRegistrar();
    ObservationRegistrar(const ObservationRegistrar&);
    ObservationRegistrar& operator=(const ObservationRegistrar&);
    ~ObservationRegistrar();

    void access() const;
    void didChange() const;

private:
    std::shared_ptr<ObservationSubject> m_subject;
};
