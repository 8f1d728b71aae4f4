// A second start of the program, reduced to its command line and the single-instance check: it
// prints what became of it ("primary", "forwarded", "forward-failed", "no-bus", "bad-arguments").
#include "AppDelegate/ApplicationCommandHandler.h"
#include "AppDelegate/ApplicationCommands.h"
#include "AppDelegate/CommandLine.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

namespace {

class IgnoringHandler final : public ApplicationCommandHandler {
public:
    void perform(ApplicationCommand) override { }
    void reopen() override { }
    void openURLs(const QStringList&) override { }
};

int report(const char* outcome, int status)
{
    std::puts(outcome);
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    CommandLine commandLine;
    if (commandLine.parse(QCoreApplication::arguments()) != CommandLine::Outcome::Run) {
        return report("bad-arguments", 2);
    }
    IgnoringHandler handler;
    ApplicationCommands commands(handler, QDBusConnection::sessionBus());
    switch (commands.claim()) {
    case ApplicationCommands::Claim::Primary:
        return report("primary", 0);
    case ApplicationCommands::Claim::NoBus:
        return report("no-bus", 0);
    case ApplicationCommands::Claim::AlreadyRunning:
        break;
    }
    QString error;
    if (!ApplicationCommands::forward(commandLine.request(), QDBusConnection::sessionBus(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return report("forward-failed", 1);
    }
    return report("forwarded", 0);
}
