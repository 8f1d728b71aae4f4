#include "AppDelegate/ApplicationCommands.h"
#include "PrivateSessionBus.h"
#include "RecordingCommandHandler.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>

namespace {

using namespace std::chrono_literals;

struct HelperRun {
    int exitCode = -1;
    QString outcome;
};

class ApplicationCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.isRunning()) {
            GTEST_SKIP() << "dbus-daemon is not available";
        }
    }

    // Starts the second-start helper on the private bus and keeps the event loop running, so that
    // a first instance in this process can answer it, until the helper exits.
    HelperRun runSecondStart(const QStringList& arguments, const QString& busAddress = {})
    {
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(
            QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress.isEmpty() ? bus.address() : busAddress);
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(APP_COMMANDS_HELPER), arguments);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return helper.state() == QProcess::NotRunning; }, 20s));
        return { helper.exitCode(), QString::fromUtf8(helper.readAllStandardOutput()).trimmed() };
    }

    // Calls a method of the interface from another connection without blocking this thread, which
    // also serves the first instance.
    QDBusMessage call(QDBusConnection& caller, const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(ApplicationCommands::serviceName),
            QString::fromLatin1(ApplicationCommands::objectPath),
            QString::fromLatin1(ApplicationCommands::interfaceName), method);
        message.setArguments(arguments);
        QDBusPendingCall pending = caller.asyncCall(message);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return pending.isFinished(); }));
        return pending.reply();
    }

    PrivateSessionBus bus;
    RecordingCommandHandler handler;
};

TEST_F(ApplicationCommandsTest, TheFirstStartOwnsTheNameAndALaterOneFindsItTaken)
{
    ApplicationCommands first(handler, bus.connect(QStringLiteral("first")));
    EXPECT_EQ(first.claim(), ApplicationCommands::Claim::Primary);

    RecordingCommandHandler otherHandler;
    ApplicationCommands second(otherHandler, bus.connect(QStringLiteral("second")));
    EXPECT_EQ(second.claim(), ApplicationCommands::Claim::AlreadyRunning);

    EXPECT_EQ(runSecondStart({}).outcome, QStringLiteral("forwarded"));
}

// A second start asks whether the name is taken before it builds anything; the instance that owns it is not
// "elsewhere" to itself.
TEST_F(ApplicationCommandsTest, ASecondStartSeesTheNameTakenBeforeClaimingIt)
{
    QDBusConnection firstConnection = bus.connect(QStringLiteral("first"));
    QDBusConnection secondConnection = bus.connect(QStringLiteral("second"));
    EXPECT_FALSE(ApplicationCommands::isClaimedElsewhere(secondConnection));
    {
        ApplicationCommands first(handler, firstConnection);
        ASSERT_EQ(first.claim(), ApplicationCommands::Claim::Primary);
        EXPECT_TRUE(ApplicationCommands::isClaimedElsewhere(secondConnection));
        EXPECT_FALSE(ApplicationCommands::isClaimedElsewhere(firstConnection));
    }
    EXPECT_FALSE(ApplicationCommands::isClaimedElsewhere(secondConnection));
    EXPECT_FALSE(ApplicationCommands::isClaimedElsewhere(QDBusConnection(QStringLiteral("not connected"))));
}

TEST_F(ApplicationCommandsTest, ASecondProcessHandsItsRequestToTheFirstAndExits)
{
    ApplicationCommands first(handler, bus.connect(QStringLiteral("first")));
    ASSERT_EQ(first.claim(), ApplicationCommands::Claim::Primary);

    const HelperRun run = runSecondStart({ QStringLiteral("--toggle-paste-list") });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.outcome, QStringLiteral("forwarded"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !handler.requests.isEmpty(); }));
    EXPECT_EQ(handler.requests, QStringList{ QStringLiteral("TogglePasteList") });
}

TEST_F(ApplicationCommandsTest, ForwardsCommandsInOrderThenLinksAndAPlainStartReopens)
{
    ApplicationCommands first(handler, bus.connect(QStringLiteral("first")));
    ASSERT_EQ(first.claim(), ApplicationCommands::Claim::Primary);

    struct Case {
        QStringList arguments;
        QStringList requests;
    };
    const Case cases[] = {
        { { "--show-paste-stack", "quorvane://settings/about", "--toggle-clipboard", "quorvane://x" },
            { "ShowPasteStack", "ToggleClipboard", "OpenURLs: quorvane://settings/about quorvane://x" } },
        { {}, { "Reopen" } },
        { { "--login-item" }, {} },
        { { "--login-item", "--toggle-text-expansion" }, { "ToggleTextExpansion" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        handler.requests.clear();
        EXPECT_EQ(runSecondStart(c.arguments).outcome, QStringLiteral("forwarded"));
        // Each forwarded call was answered before the helper went on, so all of them are queued here.
        TestSupport::spin(50ms);
        EXPECT_EQ(handler.requests, c.requests);
    }
}

TEST_F(ApplicationCommandsTest, EveryMethodReachesTheHandlerInTheOrderCalled)
{
    ApplicationCommands first(handler, bus.connect(QStringLiteral("first")));
    ASSERT_EQ(first.claim(), ApplicationCommands::Claim::Primary);
    QDBusConnection caller = bus.connect(QStringLiteral("caller"));

    QStringList expected;
    for (const auto& names : applicationCommandNames) {
        const QString method = names.busMethod.toString();
        EXPECT_EQ(call(caller, method).type(), QDBusMessage::ReplyMessage) << method.toStdString();
        expected.append(method);
    }
    EXPECT_EQ(call(caller, QStringLiteral("OpenURLs"), { QStringList{ QStringLiteral("quorvane://x") } }).type(),
        QDBusMessage::ReplyMessage);
    expected.append(QStringLiteral("OpenURLs: quorvane://x"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handler.requests.size() == expected.size(); }));
    EXPECT_EQ(handler.requests, expected);
}

TEST_F(ApplicationCommandsTest, OnlyTheListedMethodsExist)
{
    ApplicationCommands first(handler, bus.connect(QStringLiteral("first")));
    ASSERT_EQ(first.claim(), ApplicationCommands::Claim::Primary);
    QDBusConnection caller = bus.connect(QStringLiteral("caller"));

    for (const QString& method :
        { QStringLiteral("Quit"), QStringLiteral("deleteLater"), QStringLiteral("performLater") }) {
        const QDBusMessage reply = call(caller, method);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << method.toStdString();
    }
    const QDBusMessage wrongArguments = call(caller, QStringLiteral("OpenURLs"), { 42 });
    EXPECT_EQ(wrongArguments.type(), QDBusMessage::ErrorMessage);
    TestSupport::spin(50ms);
    EXPECT_TRUE(handler.requests.isEmpty());
}

TEST_F(ApplicationCommandsTest, ReleasesTheNameWhenDestroyed)
{
    QDBusConnection connection = bus.connect(QStringLiteral("first"));
    {
        ApplicationCommands first(handler, connection);
        ASSERT_EQ(first.claim(), ApplicationCommands::Claim::Primary);
    }
    EXPECT_FALSE(connection.interface()->isServiceRegistered(QString::fromLatin1(ApplicationCommands::serviceName)));
    EXPECT_EQ(runSecondStart({}).outcome, QStringLiteral("primary"));
}

TEST_F(ApplicationCommandsTest, AFailedForwardIsReportedAsAFailure)
{
    // The name is taken by a process that does not answer the interface.
    QDBusConnection squatter = bus.connect(QStringLiteral("squatter"));
    ASSERT_TRUE(squatter.registerService(QString::fromLatin1(ApplicationCommands::serviceName)));

    const HelperRun run = runSecondStart({ QStringLiteral("--toggle-paste-list") });
    EXPECT_EQ(run.outcome, QStringLiteral("forward-failed"));
    EXPECT_NE(run.exitCode, 0);
}

TEST_F(ApplicationCommandsTest, RunsUncheckedWithoutASessionBus)
{
    const QString noBus = QStringLiteral("unix:path=") + TestSupport::temporaryHome() + QStringLiteral("/no-bus-here");
    EXPECT_EQ(runSecondStart({ QStringLiteral("--toggle-paste-list") }, noBus).outcome, QStringLiteral("no-bus"));

    ApplicationCommands unconnected(handler, QDBusConnection::connectToBus(noBus, QStringLiteral("nowhere")));
    EXPECT_EQ(unconnected.claim(), ApplicationCommands::Claim::NoBus);
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

} // namespace
