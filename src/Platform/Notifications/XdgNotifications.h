#pragma once

#include "Platform/Notifications/Notifications.h"

#include <QDBusConnection>

// Notifications through the freedesktop notification service (org.freedesktop.Notifications on the session bus),
// which every desktop's notification daemon provides and which notify-send uses.
class XdgNotifications final : public Notifications {
public:
    // The bus the service is asked on: the session bus in the program, a private one in tests.
    explicit XdgNotifications(QDBusConnection bus = QDBusConnection::sessionBus());

    void notify(const QString& title, const QString& body, QObject* context,
        std::function<void(bool delivered)> delivered) override;

private:
    QDBusConnection m_bus;
};
