#pragma once

#include <functional>

class QObject;

// Hand work to the main (GUI) thread's event loop. Callable from any thread; none of them blocks the
// caller or runs the work before returning, not even when called on the main thread.
//
// Every call names a context: an object that lives on the main thread and that the work needs. Work whose
// context is destroyed before it runs is dropped, so the work may use the context freely. A null context,
// or none of QCoreApplication, drops the work at once. Work that needs no object of its own names the
// application (QCoreApplication::instance()). From another thread the caller must keep the context alive
// until the call has returned (a worker that its owner stops before going away does); a caller that cannot
// promise that names the application and finds out on the main thread whether what it needs still exists.

// Runs `work` on the main thread as soon as the event loop gets to it.
void asyncOnMain(QObject* context, std::function<void()> work);
