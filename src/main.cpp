#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ApplicationCommands.h"
#include "AppDelegate/CommandLine.h"
#include "Extensions/AppVersion.h"
#include "PasteboardMonitor/EnrichmentFollowUps.h"
#include "Platform/Desktop/XdgDesktop.h"
#include "Platform/HotKeys/X11HotKeyGrabber.h"
#include "Platform/Keyboard/X11AccessibilityProbe.h"
#include "Platform/Keyboard/X11KeyEventPoster.h"
#include "Platform/Keyboard/X11KeyMonitor.h"
#include "Platform/LinkMetadata/NetworkLinkMetadataProvider.h"
#include "Platform/Pasteboard/X11Pasteboard.h"
#include "Platform/TextRecognition/TesseractTextRecognizer.h"
#include "Platform/Workspace/X11Workspace.h"
#include "Store/App/AppIconCache.h"
#include "Store/Persistence.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(appVersion());
    QApplication::setDesktopFileName(QStringLiteral("com.quorvane.Quorvane"));
    QApplication::setQuitOnLastWindowClosed(false);

    CommandLine commandLine;
    switch (commandLine.parse(QApplication::arguments())) {
    case CommandLine::Outcome::Error:
        std::fprintf(stderr, "%s\n", qUtf8Printable(commandLine.errorText()));
        return 2;
    case CommandLine::Outcome::ShowHelp:
        std::fprintf(stdout, "%s", qUtf8Printable(commandLine.helpText()));
        return 0;
    case CommandLine::Outcome::ShowVersion:
        std::fprintf(stdout, "Quorvane %s\n", qUtf8Printable(appVersion()));
        return 0;
    case CommandLine::Outcome::Run:
        break;
    }

    X11Pasteboard pasteboard;
    X11Workspace workspace;
    XdgDesktop desktop;
    X11HotKeyGrabber hotKeyGrabber;
    X11KeyEventPoster keyEventPoster;
    X11KeyMonitor keyMonitor;
    X11AccessibilityProbe accessibilityProbe;
    TesseractTextRecognizer textRecognizer;
    NetworkLinkMetadataProvider linkMetadataProvider;
    EnrichmentFollowUps followUps(textRecognizer, linkMetadataProvider, Persistence::shared());
    AppIconCache::setSharedWorkspace(workspace);
    AppDelegate delegate(AppServices{
        pasteboard, workspace, desktop, hotKeyGrabber, keyEventPoster, keyMonitor, accessibilityProbe, &followUps });

    // One instance per user session: a second start hands its request to the first and exits.
    ApplicationCommands commands(delegate, QDBusConnection::sessionBus());
    if (commands.claim() == ApplicationCommands::Claim::AlreadyRunning) {
        return ApplicationCommands::forward(commandLine.request(), QDBusConnection::sessionBus()) ? 0 : 1;
    }

    delegate.performLaunch(commandLine.request().launchedAtLogin);
    commandLine.request().deliver(delegate);
    return app.exec();
}
