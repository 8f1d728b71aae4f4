#pragma once

#include <QString>

#include <functional>

class QObject;

// The desktop's notifications: a short message shown in the desktop's own place for them (a bubble, a list of
// notifications), which takes the focus from nobody. Main thread only.
class Notifications {
public:
    virtual ~Notifications() = default;

    // Asks the desktop to show the message: `title` is plain text, and so is `body`, however the desktop draws
    // it. `delivered` runs later, on the main thread, with true once the desktop has taken the message, and with
    // false when there is no notification service, it refused the message or it did not answer in time: nothing
    // was shown then. It does not run once `context` is gone.
    virtual void notify(
        const QString& title, const QString& body, QObject* context, std::function<void(bool delivered)> delivered)
        = 0;
};
