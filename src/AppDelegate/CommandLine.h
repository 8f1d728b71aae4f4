#pragma once

#include "AppDelegate/ApplicationCommand.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

class ApplicationCommandHandler;

// The program's command line:
//   quorvane [--toggle-main-window | --toggle-paste-list | --toggle-paste-stack
//             | --toggle-recent-histories | --show-paste-list | --show-paste-stack
//             | --toggle-clipboard | --toggle-text-expansion]... [--login-item] [URL...]
// --login-item marks a start made by the session's autostart.
class CommandLine {
public:
    struct Request {
        QList<ApplicationCommand> commands; // in the order given, repeats included
        QStringList urls; // the positional arguments, unchecked
        bool launchedAtLogin = false;

        // True when there are neither commands nor links.
        bool asksNothing() const { return commands.isEmpty() && urls.isEmpty(); }

        // Performs the commands in order, then hands the links over (when there are any).
        void deliver(ApplicationCommandHandler& handler) const;
    };

    enum class Outcome { Run, ShowHelp, ShowVersion, Error };

    CommandLine();

    // arguments[0] is the program. On Error, errorText() says why.
    Outcome parse(const QStringList& arguments);

    const Request& request() const { return m_request; }
    QString errorText() const { return m_parser.errorText(); }
    QString helpText() const { return m_parser.helpText(); }

private:
    QCommandLineParser m_parser;
    Request m_request;
};
