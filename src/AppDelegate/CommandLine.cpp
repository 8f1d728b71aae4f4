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
    m_parser.setApplicationDescription(QCoreApplication::translate("CommandLine", "Clipboard manager."));
    m_parser.addOption(QCommandLineOption(
        QStringList{ QStringLiteral("h"), helpFlag }, QCoreApplication::translate("CommandLine", "Show this help.")));
    m_parser.addOption(QCommandLineOption(QStringList{ QStringLiteral("v"), versionFlag },
        QCoreApplication::translate("CommandLine", "Show the version.")));
    for (const auto& names : applicationCommandNames) {
        m_parser.addOption(QCommandLineOption(names.flag.toString(), descriptionOf(names.command)));
    }
    m_parser.addOption(QCommandLineOption(
        loginItemFlag, QCoreApplication::translate("CommandLine", "Start as the session's autostart does.")));
    m_parser.addPositionalArgument(QStringLiteral("url"),
        QCoreApplication::translate("CommandLine", "quorvane: links to open."), QStringLiteral("[url...]"));
}

CommandLine::Outcome CommandLine::parse(const QStringList& arguments)
{
    m_request = Request();
    if (!m_parser.parse(arguments)) {
        return Outcome::Error;
    }
    if (m_parser.isSet(helpFlag)) {
        return Outcome::ShowHelp;
    }
    if (m_parser.isSet(versionFlag)) {
        return Outcome::ShowVersion;
    }
    for (const QString& name : m_parser.optionNames()) {
        if (const auto command = applicationCommandForFlag(name)) {
            m_request.commands.append(*command);
        }
    }
    m_request.urls = m_parser.positionalArguments();
    m_request.launchedAtLogin = m_parser.isSet(loginItemFlag);
    return Outcome::Run;
}
