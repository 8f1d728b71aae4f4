#pragma once

#include <functional>

// Hand work to the main (GUI) thread's event loop. Callable from any thread; none of them blocks the
// caller or runs the work before returning, not even when called on the main thread. Without a
// QCoreApplication the work is dropped.

// Runs `work` on the main thread as soon as the event loop gets to it.
void asyncOnMain(std::function<void()> work);

// Runs `work` on the main thread once `seconds` have passed (a negative delay counts as none).
void asyncOnMainAfter(double seconds, std::function<void()> work);

// Runs `work` once on the main thread, like asyncOnMain; kept as its own name for the code that hands
// a whole task (rather than a short callback) to the main thread.
void performOnMainActor(std::function<void()> work);
