#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>

// Runs work later on the main thread, or off it. Text expansion takes its waits and its clipboard read through it,
// so tests can let time pass by hand instead of waiting for it.
class Scheduler {
public:
    using Token = quint64;

    virtual ~Scheduler() = default;

    // Runs `work` once after `delay` (at the earliest on the next turn of the event loop, never inside
    // this call). Returns a token for cancel().
    virtual Token schedule(std::chrono::milliseconds delay, std::function<void()> work) = 0;

    // Runs `work` off the main thread (it must touch nothing the main thread uses), then `then` on the main
    // thread once it is done (never inside this call). Returns a token for cancel(), which forgets `then`.
    virtual Token runInBackground(std::function<void()> work, std::function<void()> then) = 0;

    // Forgets work that has not run yet; harmless for work that ran, was cancelled or is unknown.
    virtual void cancel(Token token) = 0;
};
