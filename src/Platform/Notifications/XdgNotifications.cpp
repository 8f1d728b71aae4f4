#include "Platform/Notifications/XdgNotifications.h"

#include "Core/AppPaths.h"
#include "Core/Logging.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

// A service the bus starts for the call has this long to answer; one that does not is taken as no service.
constexpr int answerTimeoutMs = 5000;

// The urgency hint's "critical": the message stays until the user dismisses it.
constexpr uchar criticalUrgency = 2;

QDBusMessage serviceCall(const QString& method)
{
    return QDBusMessage::createMethodCall(service, objectPath, service, method);
}

// Hands the answer to `answered` on the main thread, unless the context is gone by then.
void whenAnswered(const QDBusPendingCall& pending, QObject* context,
    std::function<void(const QDBusPendingCallWatcher& answer)> answered)
{
    auto* watcher = new QDBusPendingCallWatcher(pending, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
        [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            answered(*finished);
        });
}

void send(QDBusConnection bus, const QString& title, const QString& body, bool bodyIsMarkup, QObject* context,
    std::function<void(bool delivered)> delivered)
{
    const QString applicationId = QString::fromLatin1(AppPaths::applicationId);
    QDBusMessage call = serviceCall(QStringLiteral("Notify"));
    call << QCoreApplication::applicationName() << uint(0) << applicationId << title
         << (bodyIsMarkup ? body.toHtmlEscaped() : body) << QStringList()
         << QVariantMap{ { QStringLiteral("desktop-entry"), applicationId },
                { QStringLiteral("urgency"), QVariant::fromValue(criticalUrgency) } }
         << int(-1);
    whenAnswered(bus.asyncCall(call, answerTimeoutMs), context,
        [delivered = std::move(delivered)](const QDBusPendingCallWatcher& answer) {
            const QDBusPendingReply<uint> shown = answer;
            if (shown.isError()) {
                qCWarning(lcDesktop) << "The notification service did not take a notification:"
                                     << shown.error().message();
            }
            delivered(!shown.isError());
        });
}

} // namespace

XdgNotifications::XdgNotifications(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

// A service that reads markup in the body would take a "<" or "&" of a path for it: the body is escaped for
// those that say they do, and sent as it is to the others, which show it as it is.
void XdgNotifications::notify(
    const QString& title, const QString& body, QObject* context, std::function<void(bool delivered)> delivered)
{
    if (!m_bus.isConnected()) {
        qCInfo(lcDesktop) << "No session bus to show a notification on";
        QMetaObject::invokeMethod(
            context, [delivered = std::move(delivered)] { delivered(false); }, Qt::QueuedConnection);
        return;
    }
    whenAnswered(m_bus.asyncCall(serviceCall(QStringLiteral("GetCapabilities")), answerTimeoutMs), context,
        [bus = m_bus, title, body, context, delivered = std::move(delivered)](const QDBusPendingCallWatcher& answer) {
            const QDBusPendingReply<QStringList> capabilities = answer;
            if (capabilities.isError()) {
                qCInfo(lcDesktop) << "No notification service:" << capabilities.error().message();
                delivered(false);
                return;
            }
            send(bus, title, body, capabilities.value().contains(QStringLiteral("body-markup")), context, delivered);
        });
}
