#include "AppDelegate/CommandLine.h"

#include "AppDelegate/ApplicationCommandHandler.h"

#include <QCoreApplication>

namespace {

const QString loginItemFlag = QStringLiteral("login-item");
const QString helpFlag = QStringLiteral("help");
const QString versionFlag = QStringLiteral("version");

QString descriptionOf(ApplicationCommand command)
{
    switch (command) {
    case ApplicationCommand::ToggleMainWindow:
        return QCoreApplication::translate("CommandLine", "Show or hide the main window.");
    case ApplicationCommand::TogglePasteList:
        return QCoreApplication::translate("CommandLine", "Show or hide the paste list.");
    case ApplicationCommand::TogglePasteStack:
        return QCoreApplication::translate("CommandLine", "Show or hide the paste stack.");
    case ApplicationCommand::ToggleRecentHistories:
        return QCoreApplication::translate("CommandLine", "Show or hide the recent histories.");
    case ApplicationCommand::ShowPasteList:
        return QCoreApplication::translate("CommandLine", "Show the paste list.");
    case ApplicationCommand::ShowPasteStack:
        return QCoreApplication::translate("CommandLine", "Show the paste stack.");
    case ApplicationCommand::ToggleClipboard:
        return QCoreApplication::translate("CommandLine", "Pause or resume recording the clipboard.");
    case ApplicationCommand::ToggleTextExpansion:
        return QCoreApplication::translate("CommandLine", "Pause or resume text expansion.");
    }
    return {};
}

} // namespace

void CommandLine::Request::deliver(ApplicationCommandHandler& handler) const
{
    for (const ApplicationCommand command : commands) {
        handler.perform(command);
    }
    if (!urls.isEmpty()) {
        handler.openURLs(urls);
    }
}

CommandLine::CommandLine()
{
    parser_.setApplicationDescription(QCoreApplication::translate("CommandLine", "Clipboard manager."));
    parser_.addOption(QCommandLineOption(
        QStringList{ QStringLiteral("h"), helpFlag }, QCoreApplication::translate("CommandLine", "Show this help.")));
    parser_.addOption(QCommandLineOption(QStringList{ QStringLiteral("v"), versionFlag },
        QCoreApplication::translate("CommandLine", "Show the version.")));
    for (const auto& names : applicationCommandNames) {
        parser_.addOption(QCommandLineOption(names.flag.toString(), descriptionOf(names.command)));
    }
    parser_.addOption(QCommandLineOption(
        loginItemFlag, QCoreApplication::translate("CommandLine", "Start as the session's autostart does.")));
    parser_.addPositionalArgument(QStringLiteral("url"),
        QCoreApplication::translate("CommandLine", "quorvane: links to open."), QStringLiteral("[url...]"));
}

CommandLine::Outcome CommandLine::parse(const QStringList& arguments)
{
    request_ = Request();
    if (!parser_.parse(arguments)) {
        return Outcome::Error;
    }
    if (parser_.isSet(helpFlag)) {
        return Outcome::ShowHelp;
    }
    if (parser_.isSet(versionFlag)) {
        return Outcome::ShowVersion;
    }
    for (const QString& name : parser_.optionNames()) {
        if (const auto command = applicationCommandForFlag(name)) {
            request_.commands.append(*command);
        }
    }
    request_.urls = parser_.positionalArguments();
    request_.launchedAtLogin = parser_.isSet(loginItemFlag);
    return Outcome::Run;
}
