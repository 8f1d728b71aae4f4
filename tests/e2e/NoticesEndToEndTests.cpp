// The real program on a disk that fills up: it runs with a limit on the size of its files (as a full disk refuses
// what would grow them), copies are made with xclip while the user types in another program's text field (zenity),
// and a stand-in notification service on the session bus answers the program's notifications, or refuses them.
#include "Core/AppPaths.h"
#include "ImageFixtures.h"
#include "StoredTexts.h"
#include "TestSupport.h"
#include "e2e/DesktopDriver.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>

using namespace std::chrono_literals;
using TestSupport::waitUntil;

// The desktop's notification daemon as the program sees it on the bus.
class StandInNotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    bool refuses = true;
    QStringList summaries;

public Q_SLOTS:
    QStringList GetCapabilities() { return { QStringLiteral("body") }; }

    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&, const QStringList&,
        const QVariantMap&, int)
    {
        if (refuses) {
            sendErrorReply(QDBusError::ServiceUnknown, QStringLiteral("no notification daemon"));
            return 0;
        }
        summaries.append(summary);
        return uint(summaries.size());
    }
};

namespace {

using namespace DesktopDriver;

const QString noticeTitle = QStringLiteral("Copies Are Not Being Kept");

// The size of file a full disk still lets the program write here: its database and a few texts fit, an image of
// megabytes does not.
constexpr qint64 fileSizeLimitKiB = 4096;

bool copyWithXclip(const QString& target, const QByteArray& bytes)
{
    return run(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target,
            QStringLiteral("-i") },
        nullptr, bytes);
}

// A PNG of noise, which compression cannot make much smaller: more than the program may write.
QByteArray largeImage()
{
    QImage noise(1400, 1400, QImage::Format_RGB32);
    quint32 state = 2463534242u;
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            line[x] = state;
        }
    }
    return ImageFixtures::pngBytes(noise);
}

// How many histories have the title; none while the program is still making its database, which it does at the
// start, after the test began.
qint64 storedTitled(const QString& title)
{
    if (!QFileInfo::exists(Persistence::shared().databasePath())) {
        return 0;
    }
    try {
        return programDatabase()->read([&](Database& d) {
            return fetchCount(d, Request(History::table()).filter(History::TableColumns::title == SqlValue(title)))
                .value_or(0);
        });
    } catch (const std::exception&) {
        return 0;
    }
}

bool stored(const QString& title)
{
    return waitUntil([&] { return storedTitled(title) == 1; }, 10s);
}

class NoticesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("isFirstLaunch"), false);
        settings.sync();
        // The test holds the service's name, so no daemon the machine has installed is started in its place.
        QDBusConnection bus = QDBusConnection::sessionBus();
        ASSERT_TRUE(bus.isConnected()) << "needs a session bus";
        ASSERT_TRUE(bus.registerObject(
            QStringLiteral("/org/freedesktop/Notifications"), &m_service, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));

        // Started at login, so that no window of its own is in front; SIGXFSZ ignored, as FileSizeLimit does.
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(QStringLiteral("bash"),
            { QStringLiteral("-c"),
                QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" --login-item").arg(fileSizeLimitKiB),
                QStringLiteral(QUORVANE_EXECUTABLE) });
        ASSERT_TRUE(m_program.waitForStarted(10000));
    }

    void TearDown() override
    {
        m_program.terminate();
        m_program.waitForFinished(5000);
        QDBusConnection::sessionBus().unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

    StandInNotificationService m_service;
    QProcess m_program;
};

} // namespace

// Refused image, small texts kept, refused image again: the notice comes each time. With no notification daemon
// and no tray (the tray icon is on, as by default, but Xvfb has no tray) it is a window, which leaves the user's
// text field active: the texts copied from there meanwhile are all kept. With a daemon, it is a notification.
TEST_F(NoticesEndToEnd, EverySpellOfRefusedCopiesIsToldAndTheTextsCopiedMeanwhileAreKept)
{
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "before the disk filled"));
    ASSERT_TRUE(stored(QStringLiteral("before the disk filled"))) << m_program.readAll().toStdString();
    TextField field(QStringLiteral("QuorvaneTarget"));
    ASSERT_TRUE(field.waitUntilActive()) << "zenity never got the focus";
    const QByteArray image = largeImage();
    ASSERT_GT(image.size(), fileSizeLimitKiB * 1024);

    ASSERT_TRUE(copyWithXclip(QStringLiteral("image/png"), image));
    EXPECT_TRUE(waitUntil([] { return !visibleWindow(noticeTitle).isEmpty(); }, 10s))
        << m_program.readAll().toStdString();
    TestSupport::spin(500ms);
    EXPECT_TRUE(field.isActive()) << "the notice took the focus: " << activeTitle().toStdString();
    for (int i = 1; i <= 3; ++i) {
        const QString text = QStringLiteral("copied while the notice shows %1").arg(i);
        ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), text.toUtf8()));
        EXPECT_TRUE(stored(text)) << text.toStdString();
    }
    EXPECT_TRUE(field.isActive());
    EXPECT_TRUE(m_service.summaries.isEmpty());

    // The texts kept ended that spell; the next refusal is a new one, told by the daemon now there.
    m_service.refuses = false;
    ASSERT_TRUE(copyWithXclip(QStringLiteral("image/png"), image));
    EXPECT_TRUE(waitUntil([&] { return !m_service.summaries.isEmpty(); }, 10s)) << m_program.readAll().toStdString();
    EXPECT_EQ(m_service.summaries, QStringList{ noticeTitle });
    EXPECT_TRUE(field.isActive());
}

#include "NoticesEndToEndTests.moc"
