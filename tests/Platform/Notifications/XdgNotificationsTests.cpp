// The notifications go to a stand-in notification service on a session bus of the test's own, which answers as
// the desktop's daemon would, refuses, or is not there at all.
#include "PrivateSessionBus.h"
#include "TestSupport.h"

#include "Platform/Notifications/XdgNotifications.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");

} // namespace

// Records what it is asked, as a notification daemon's D-Bus face.
class StandInNotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice {
        QString applicationName;
        uint replacesID = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    QStringList capabilities;
    bool refuses = false;
    QList<Notice> notices;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }

    uint Notify(const QString& applicationName, uint replacesID, const QString& icon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        if (refuses) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("notifications are off"));
            return 0;
        }
        notices.append({ applicationName, replacesID, icon, summary, body, actions, hints, expireTimeout });
        return uint(notices.size());
    }
};

namespace {

using namespace std::chrono_literals;

class XdgNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.isRunning()) {
            GTEST_SKIP() << "dbus-daemon is not available";
        }
    }

    // Registers the stand-in under the service's name on a connection of its own.
    void startService()
    {
        QDBusConnection connection = bus.connect(QStringLiteral("service"));
        ASSERT_TRUE(connection.registerObject(
            QStringLiteral("/org/freedesktop/Notifications"), &service, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(connection.registerService(serviceName));
    }

    // Asks for the notification and waits for the answer.
    std::optional<bool> notify(const QString& title, const QString& body)
    {
        XdgNotifications notifications(bus.connect(QStringLiteral("program")));
        std::optional<bool> delivered;
        notifications.notify(title, body, &context, [&](bool taken) { delivered = taken; });
        EXPECT_FALSE(delivered.has_value()) << "the answer comes later, not from the call";
        TestSupport::waitUntil([&] { return delivered.has_value(); }, 10s);
        return delivered;
    }

    PrivateSessionBus bus;
    StandInNotificationService service;
    QObject context;
};

// The title and the body arrive as given, whatever they hold: escaped for a service that reads markup in the
// body, as they are for one that shows the body as text. The message stays until dismissed and names the program.
TEST_F(XdgNotificationsTest, TheServiceGetsTheMessageAsWrittenAndSaysItTookIt)
{
    startService();
    const QString title = QStringLiteral("Copies Are <b>Not</b> Being Kept");
    const QString body = QStringLiteral("What you copy cannot be stored in \"/home/a&b/<data>\": disk full.");
    struct Case {
        const char* name;
        QStringList capabilities;
        QString shownBody;
    };
    const Case cases[] = {
        { "plain body", { QStringLiteral("body"), QStringLiteral("persistence") }, body },
        { "body markup", { QStringLiteral("body"), QStringLiteral("body-markup") },
            QStringLiteral("What you copy cannot be stored in &quot;/home/a&amp;b/&lt;data&gt;&quot;: disk full.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.notices.clear();
        service.capabilities = c.capabilities;
        EXPECT_EQ(notify(title, body), true);
        ASSERT_EQ(service.notices.size(), 1);
        const StandInNotificationService::Notice& notice = service.notices.first();
        EXPECT_EQ(notice.summary, title);
        EXPECT_EQ(notice.body, c.shownBody);
        EXPECT_EQ(notice.applicationName, QCoreApplication::applicationName());
        EXPECT_EQ(notice.replacesID, 0u);
        EXPECT_EQ(notice.icon, QStringLiteral("com.quorvane.Quorvane"));
        EXPECT_TRUE(notice.actions.isEmpty());
        EXPECT_EQ(
            notice.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("com.quorvane.Quorvane"));
        const QVariant urgency = notice.hints.value(QStringLiteral("urgency"));
        EXPECT_EQ(urgency.metaType(), QMetaType::fromType<uchar>()) << "the hint is a byte";
        EXPECT_EQ(urgency.toInt(), 2);
        EXPECT_EQ(notice.expireTimeout, -1);
    }
}

TEST_F(XdgNotificationsTest, NoServiceOrARefusalIsNotDelivered)
{
    EXPECT_EQ(notify(QStringLiteral("title"), QStringLiteral("body")), false) << "no service on the bus";

    startService();
    service.refuses = true;
    EXPECT_EQ(notify(QStringLiteral("title"), QStringLiteral("body")), false);
    EXPECT_TRUE(service.notices.isEmpty());
}

TEST_F(XdgNotificationsTest, NoAnswerReachesAContextThatIsGone)
{
    startService();
    XdgNotifications notifications(bus.connect(QStringLiteral("program")));
    bool answered = false;
    auto gone = std::make_unique<QObject>();
    notifications.notify(QStringLiteral("title"), QStringLiteral("body"), gone.get(), [&](bool) { answered = true; });
    gone.reset();
    TestSupport::spin(300ms);
    EXPECT_FALSE(answered);
}

} // namespace

#include "XdgNotificationsTests.moc"
