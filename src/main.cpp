// The composition root: builds the process-wide objects and the real platform facilities, installs the
// ones the design reaches by a shared accessor, and hands them to the application.
#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ApplicationCommands.h"
#include "AppDelegate/CommandLine.h"
#include "AppDelegate/QuitSignals.h"
#include "Core/AppPaths.h"
#include "Core/BackgroundPool.h"
#include "Core/FreedMemory.h"
#include "Core/ProcessInstance.h"
#include "Core/Translations.h"
#include "Extensions/AppVersion.h"
#include "PasteboardMonitor/EnrichmentFollowUps.h"
#include "Platform/Desktop/XdgDesktop.h"
#include "Platform/DesktopEntries/DesktopEntryIndex.h"
#include "Platform/HotKeys/X11HotKeyGrabber.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Keyboard/X11AccessibilityProbe.h"
#include "Platform/Keyboard/X11KeyEventPoster.h"
#include "Platform/Keyboard/X11KeyMonitor.h"
#include "Platform/LinkMetadata/NetworkLinkMetadataProvider.h"
#include "Platform/Notifications/XdgNotifications.h"
#include "Platform/Pasteboard/X11Pasteboard.h"
#include "Platform/TextRecognition/TesseractTextRecognizer.h"
#include "Platform/Workspace/X11Workspace.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/Schema/StoreInstances.h"
#include "Widgets/ContextMenuKey.h"
#include "Widgets/HeldKeys.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationVersion(appVersion());
    installTranslations();
}

// Answers --help and --version, or reports an unusable command line; none when the program is to run.
std::optional<int> answerCommandLine(const CommandLine::Outcome outcome, const CommandLine& commandLine)
{
    switch (outcome) {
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
    return std::nullopt;
}

// Help and the version need no display: they are answered before the GUI application, which aborts without
// one, is made. So is a second start (a desktop shortcut's --toggle-main-window while the program runs): it hands
// its request to the instance running at once, where connecting to the display and building the rest would keep
// the user waiting for nothing. Anything else waits for the GUI application, since Qt's own options (-display,
// -platform) are known only to it.
std::optional<int> answerWithoutDisplay(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    nameApplication();
    CommandLine commandLine;
    const CommandLine::Outcome outcome = commandLine.parse(QCoreApplication::arguments());
    if (outcome == CommandLine::Outcome::Run) {
        // A connection of its own, closed again: the program's session-bus connection belongs to the GUI
        // application made next.
        const QString name = QStringLiteral("second start");
        std::optional<int> status;
        {
            const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            if (ApplicationCommands::isClaimedElsewhere(bus)) {
                status = ApplicationCommands::forward(commandLine.request(), bus) ? 0 : 1;
            }
        }
        QDBusConnection::disconnectFromBus(name);
        return status;
    }
    if (outcome != CommandLine::Outcome::ShowHelp && outcome != CommandLine::Outcome::ShowVersion) {
        return std::nullopt;
    }
    return answerCommandLine(outcome, commandLine);
}

} // namespace

int main(int argc, char* argv[])
{
    returnLargeBlocksWhenFreed();
    if (const std::optional<int> status = answerWithoutDisplay(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    nameApplication();
    QApplication::setDesktopFileName(QStringLiteral("com.quorvane.Quorvane"));
    QApplication::setQuitOnLastWindowClosed(false);

    CommandLine commandLine;
    if (const std::optional<int> status
        = answerCommandLine(commandLine.parse(QApplication::arguments()), commandLine)) {
        return *status;
    }

    // Process-wide objects: the pool the program's background work runs on (never Qt's global pool, which Qt
    // itself borrows from the interface thread while painting), the shared values and the store's persistence,
    // favicon files, icon cache and paste-stack database over the user's data folder.
    BackgroundPool backgroundPool;
    const ProcessInstance<BackgroundPool> backgroundPoolInstance(backgroundPool);
    SharedValueStore sharedValues;
    const ProcessInstance<SharedValueStore> sharedValuesInstance(sharedValues);
    StoreInstances store(AppPaths::dataDirectory(), AppPaths::sharedImagesDirectory());

    // The desktop's facilities.
    X11Pasteboard pasteboard;
    // One index of the installed applications' desktop entries: the workspace names windows with it, the
    // desktop finds the applications for a file in it.
    const auto applications = std::make_shared<DesktopEntryIndex>();
    X11Workspace workspace(applications);
    XdgDesktop desktop(applications);
    X11HotKeyGrabber hotKeyGrabber;
    X11KeyMonitor keyMonitor;
    X11KeyEventPoster keyEventPoster(&keyMonitor);
    // The program's one keyboard simulator; its paste keys go out only through the windows' paster.
    KeyboardSimulator keyboard(keyEventPoster, workspace);
    X11AccessibilityProbe accessibilityProbe;
    TesseractTextRecognizer textRecognizer;
    XdgNotifications notifications;
    NetworkLinkMetadataProvider linkMetadataProvider;
    EnrichmentFollowUps followUps(textRecognizer, linkMetadataProvider, store.persistence(), store.faviconFiles());
    AppDelegate delegate(AppServices{ .persistence = store.persistence(),
        .favicons = store.faviconFiles(),
        .pasteStackDatabase = store.inMemoryDatabase(),
        .pasteboard = pasteboard,
        .workspace = workspace,
        .desktop = desktop,
        .hotKeyGrabber = hotKeyGrabber,
        .keyboard = keyboard,
        .keyMonitor = keyMonitor,
        .accessibilityProbe = accessibilityProbe,
        .followUps = &followUps,
        .textRecognizer = &textRecognizer,
        .notifications = &notifications });

    // One instance per user session: a second start hands its request to the first and exits.
    ApplicationCommands commands(delegate, QDBusConnection::sessionBus());
    if (commands.claim() == ApplicationCommands::Claim::AlreadyRunning) {
        return ApplicationCommands::forward(commandLine.request(), QDBusConnection::sessionBus()) ? 0 : 1;
    }

    // Shift+F10 opens a context menu wherever the Menu key does.
    ContextMenuKey contextMenuKey;
    app.installEventFilter(&contextMenuKey);
    // A held key's repeats marked as such, so that a held Delete deletes one row and a held Shift+F10 opens one menu.
    HeldKeys heldKeys;
    app.installEventFilter(&heldKeys);

    // Ended by `kill` or the session's logout, the program quits as its Quit does and keeps what quitting saves.
    const QuitSignals quitSignals([&delegate] { delegate.quit(); });

    delegate.performLaunch(commandLine.request().launchedAtLogin);
    commandLine.request().deliver(delegate);
    const int status = app.exec();

    // Quitting. The program's pool (previews, the rows of long lists, the languages look-up) reads the store,
    // the recognizer and what the windows handed it: it is waited for before any of them is destroyed, not in
    // its own destructor, which runs after theirs. The other workers end with their owners, below in
    // reverse order of declaration, each before what it reads: the capture worker with the delegate's monitor,
    // the recognition pool with the follow-ups, the link-preview workers with their provider.
    backgroundPool.waitForDone();
    return status;
}
