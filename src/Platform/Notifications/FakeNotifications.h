#pragma once

#include "Platform/Notifications/Notifications.h"

#include <QList>

// A notification service that shows nothing: it records each message and, on a later turn of the event loop,
// answers that it took it, or that there is no service, as the test set it.
class FakeNotifications final : public Notifications {
public:
    struct Notice {
        QString title;
        QString body;
    };

    // Whether a service takes the messages; true until changed.
    void setAvailable(bool available) { m_available = available; }

    // Every message asked for, taken or not.
    const QList<Notice>& notices() const { return m_notices; }

    void notify(const QString& title, const QString& body, QObject* context,
        std::function<void(bool delivered)> delivered) override;

private:
    bool m_available = true;
    QList<Notice> m_notices;
};
