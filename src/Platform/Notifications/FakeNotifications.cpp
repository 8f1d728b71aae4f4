#include "Platform/Notifications/FakeNotifications.h"

#include <QTimer>

void FakeNotifications::notify(
    const QString& title, const QString& body, QObject* context, std::function<void(bool delivered)> delivered)
{
    m_notices.append({ title, body });
    QTimer::singleShot(
        0, context, [delivered = std::move(delivered), available = m_available] { delivered(available); });
}
