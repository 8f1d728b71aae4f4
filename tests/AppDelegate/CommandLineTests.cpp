#include "AppDelegate/CommandLine.h"
#include "RecordingCommandHandler.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

CommandLine::Request parsed(QStringList arguments)
{
    arguments.prepend(QStringLiteral("quorvane"));
    CommandLine commandLine;
    EXPECT_EQ(commandLine.parse(arguments), CommandLine::Outcome::Run) << commandLine.errorText().toStdString();
    return commandLine.request();
}

TEST(CommandLine, EveryFlagNamesItsCommand)
{
    for (const auto& names : applicationCommandNames) {
        const QString flag = "--" + names.flag.toString();
        SCOPED_TRACE(flag.toStdString());
        const CommandLine::Request request = parsed({ flag });
        EXPECT_EQ(request.commands, QList<ApplicationCommand>{ names.command });
        EXPECT_FALSE(request.launchedAtLogin);
        EXPECT_FALSE(request.asksNothing());
    }
}

TEST(CommandLine, KeepsCommandsInTheOrderGivenAndTakesPositionalArgumentsAsLinks)
{
    const CommandLine::Request request
        = parsed({ QStringLiteral("--toggle-clipboard"), QStringLiteral("quorvane://settings/about"),
            QStringLiteral("--show-paste-stack"), QStringLiteral("--toggle-clipboard"), QStringLiteral("not a link") });
    const QList<ApplicationCommand> expected{ ApplicationCommand::ToggleClipboard, ApplicationCommand::ShowPasteStack,
        ApplicationCommand::ToggleClipboard };
    EXPECT_EQ(request.commands, expected);
    EXPECT_EQ(request.urls, (QStringList{ QStringLiteral("quorvane://settings/about"), QStringLiteral("not a link") }));
}

TEST(CommandLine, ALoginStartAsksNothing)
{
    const CommandLine::Request plain = parsed({});
    EXPECT_TRUE(plain.asksNothing());
    EXPECT_FALSE(plain.launchedAtLogin);

    const CommandLine::Request atLogin = parsed({ QStringLiteral("--login-item") });
    EXPECT_TRUE(atLogin.asksNothing());
    EXPECT_TRUE(atLogin.launchedAtLogin);
}

TEST(CommandLine, RefusesUnknownOptionsAndAnswersHelpAndVersion)
{
    CommandLine commandLine;
    EXPECT_EQ(commandLine.parse({ QStringLiteral("quorvane"), QStringLiteral("--toggle-everything") }),
        CommandLine::Outcome::Error);
    EXPECT_TRUE(commandLine.errorText().contains(QStringLiteral("toggle-everything")));
    EXPECT_TRUE(commandLine.request().asksNothing());

    EXPECT_EQ(
        commandLine.parse({ QStringLiteral("quorvane"), QStringLiteral("--help") }), CommandLine::Outcome::ShowHelp);
    for (const auto& names : applicationCommandNames) {
        EXPECT_TRUE(commandLine.helpText().contains("--" + names.flag.toString()))
            << names.flag.toString().toStdString();
    }
    EXPECT_EQ(commandLine.parse({ QStringLiteral("quorvane"), QStringLiteral("--version") }),
        CommandLine::Outcome::ShowVersion);
}

TEST(CommandLine, DeliversCommandsInOrderThenTheLinks)
{
    RecordingCommandHandler handler;
    parsed({ QStringLiteral("--toggle-paste-list"), QStringLiteral("quorvane://x"),
               QStringLiteral("--toggle-text-expansion") })
        .deliver(handler);
    EXPECT_EQ(handler.requests,
        (QStringList{ QStringLiteral("TogglePasteList"), QStringLiteral("ToggleTextExpansion"),
            QStringLiteral("OpenURLs: quorvane://x") }));

    handler.requests.clear();
    parsed({}).deliver(handler);
    EXPECT_TRUE(handler.requests.isEmpty());
}

// The real program asked for its help or version where there is no display at all (a text console, a script over
// ssh): it answers and exits normally instead of aborting for want of a display.
TEST(CommandLine, HelpAndVersionNeedNoDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" }) {
        environment.remove(QString::fromLatin1(name));
    }
    struct Case {
        const char* argument;
        const char* printed;
    };
    const Case cases[] = {
        { "--help", "--toggle-paste-list" },
        { "-h", "--show-paste-stack" },
        { "--version", "Quorvane " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVANE_EXECUTABLE), { QString::fromLatin1(c.argument) });
        ASSERT_TRUE(program.waitForFinished(20'000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().contains(c.printed));
    }
}

} // namespace
