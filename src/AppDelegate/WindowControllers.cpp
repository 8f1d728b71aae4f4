/*
 * Builds every window controller lazily through onFirstUse, filling each one's services struct
 * from the AppServices held here and from what the launch sets later (database, icon cache, drop
 * capture, application menu). The accessors call one another while building: most windows take the
 * paster and the permission helper, which are made on first use too, so the first call for any
 * window may also create those. The toggles only fetch a controller, creating it if needed, and
 * change its visibility. askForKeyboardAccess records which feature asked in a shared value, then
 * shows the keyboard-access window.
 */
#include "AppDelegate/WindowControllers.h"

#include "Actions/FrontApplicationPaster.h"
#include "AppDelegate/ApplicationMenu.h"
#include "AppDelegate/LoginItem.h"
#include "AppDelegate/URLSchemeActions.h"
#include "AppDelegate/URLSchemeHandler.h"
#include "AppDelegate/UpdateChecker.h"
#include "Core/ProcessInstance.h"
#include "Database/DatabaseQueue.h"
#include "Extensions/AppVersion.h"
#include "MainWindow/WindowController.h"
#include "PasteList/PasteListWindowController.h"
#include "PasteStack/PasteStackWindowController.h"
#include "PasteboardMonitor/UntakenCopies.h"
#include "Permissions/AccessibilityRequiredWindowController.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/TextRecognition/TextRecognizer.h"
#include "RecentHistories/RecentHistoriesWindowController.h"
#include "Settings/InMemoryKeys.h"
#include "SettingsWindow/SettingsWindowController.h"
#include "SharedValues/Shared.h"
#include "Store/App/AppIconCache.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/Schema/InMemoryDatabase.h"
#include "Tutorial/TutorialWindowController.h"

#include <QApplication>
#include <QStandardPaths>

namespace {

// The controller in `slot`, made with `make` the first time.
template <typename Controller, typename Make> Controller& onFirstUse(std::unique_ptr<Controller>& slot, Make make)
{
    // The first call runs make and stores its result; every later call returns that same object
    // without running make again. The reference stays valid for as long as the slot keeps the
    // controller.
    if (!slot) {
        slot = make();
    }
    return *slot;
}

// The program's own links followed from one of its windows, answered as the link handler answers them.
class OwnLinkActions final : public URLSchemeActions {
public:
    // Built on the stack for a single link and dropped once the handler returns, so the reference
    // to the owner is never held past the call.
    explicit OwnLinkActions(WindowControllers& windows)
        : m_windows(windows)
    {
    }
    // Both go through the accessors, so following a link can create the window before it is shown.
    void showMainWindow() override { m_windows.windowController().show(); }
    void showSettings() override { m_windows.settingsWindowController().show(); }

private:
    WindowControllers& m_windows;
};

// The desktop's thumbnail folder, where file managers leave the pictures of videos and sounds.
QString desktopThumbnailFolder()
{
    // Worked out afresh for each window that is given it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/thumbnails");
}

// A null menu gives default items, so the main window's menu bar then lacks the settings, update
// and maker-link entries. Maker links are appended in the order of ApplicationMenu::makerLinks.
MainMenu::ApplicationItems applicationItems(const ApplicationMenu* menu)
{
    if (!menu) {
        return {};
    }
    MainMenu::ApplicationItems items{ .settings = menu->settingsItem(),
        .checkForUpdates = menu->checkForUpdateMenuItem() };
    for (const ApplicationMenu::MakerLink link : ApplicationMenu::makerLinks) {
        items.makerLinks.append(menu->makerLinkItem(link));
    }
    return items;
}

} // namespace

WindowControllers::WindowControllers(const AppServices& services, GlobalShortcuts& shortcuts)
    : m_services(services)
    , m_shortcuts(shortcuts)
    , m_appHotKeys(std::make_unique<AppHotKeys>(services.hotKeyGrabber))
    , m_untakenCopies(std::make_unique<UntakenCopies>())
{
}

WindowControllers::~WindowControllers() = default;

WindowController& WindowControllers::windowController()
{
    // The database, icon cache, drop capture and application menu are taken as they are at this
    // moment. The application items are worked out here, once. Asking for paster() inside this
    // lambda also creates the paster and the permission helper if neither exists yet.
    return onFirstUse(m_windowController, [this] {
        return std::make_unique<WindowController>(
            MainWindowServices{ .list = HistoryListServices{ .database = m_database,
                                    .persistence = m_services.persistence,
                                    .favicons = m_services.favicons,
                                    .pasteboard = m_services.pasteboard,
                                    .desktop = m_services.desktop,
                                    .appIcons = m_appIcons,
                                    .desktopThumbnails = desktopThumbnailFolder(),
                                    .captureDrop = m_dropCapture,
                                    .untakenCopies = m_untakenCopies.get() },
                .workspace = &m_services.workspace,
                .paster = &paster(),
                .quit = [] { QApplication::quit(); },
                .applicationItems = applicationItems(m_applicationMenu) });
    });
}

PasteListWindowController& WindowControllers::pasteListWindowController()
{
    return onFirstUse(m_pasteListWindowController, [this] {
        // openOwnLink wraps each link in a one-element list for URLSchemeHandler, so a link
        // followed from the list is answered like any other link the program receives. The icon
        // lambda captures the cache pointer as it is now; when that pointer is null, every lookup
        // gives nullopt. The artwork services are given no database.
        return std::make_unique<PasteListWindowController>(PasteListServices{ .database = m_database,
            .persistence = m_services.persistence,
            .favicons = m_services.favicons,
            .pasteboard = m_services.pasteboard,
            .workspace = m_services.workspace,
            .desktop = m_services.desktop,
            .paster = paster(),
            .openOwnLink =
                [this](const QUrl& link) {
                    OwnLinkActions actions(*this);
                    URLSchemeHandler(actions).handleURL(QList<QUrl>{ link });
                },
            .appIcon
            = [appIcons = m_appIcons](const QUuid& appID) { return appIcons ? appIcons->icon(appID) : std::nullopt; },
            .artwork = { .database = nullptr,
                .persistence = m_services.persistence,
                .favicons = m_services.favicons,
                .thumbnailCache = desktopThumbnailFolder() } });
    });
}

PasteStackWindowController& WindowControllers::pasteStackWindowController()
{
    return onFirstUse(m_pasteStackWindowController, [this] {
        // The paste stack reads from the services' own paste-stack database, not from the one
        // setDatabase hands in. Its keyboard-access requests are worded for the paste stack.
        return std::make_unique<PasteStackWindowController>(
            PasteStackServices{ .database = m_services.pasteStackDatabase.database(),
                .persistence = m_services.persistence,
                .favicons = m_services.favicons,
                .pasteboard = m_services.pasteboard,
                .workspace = m_services.workspace,
                .desktop = m_services.desktop,
                .hotKeys = *m_appHotKeys,
                .paster = paster(),
                .permission = permissionHelper(),
                .askForKeyboardAccess = [this] { askForKeyboardAccess(AccessibilitySource::PasteStack); },
                .followUps = m_services.followUps });
    });
}

RecentHistoriesWindowController& WindowControllers::recentHistoriesWindowController()
{
    return onFirstUse(m_recentHistoriesWindowController, [this] {
        // Like the main window, it takes m_database as it is when the panel is first made.
        return std::make_unique<RecentHistoriesWindowController>(RecentHistoriesServices{ .database = m_database,
            .persistence = m_services.persistence,
            .favicons = m_services.favicons,
            .pasteboard = m_services.pasteboard,
            .workspace = m_services.workspace,
            .desktop = m_services.desktop,
            .paster = paster() });
    });
}

SettingsWindowController& WindowControllers::settingsWindowController()
{
    return onFirstUse(m_settingsWindowController, [this] {
        // The pointer is copied into the lambda; when it is null, the settings window sees an
        // empty list of languages.
        TextRecognizer* recognizer = m_services.textRecognizer;
        // The updater lambdas call updateChecker() only when they run, so the checker is created
        // at the first check or switch change, not when the settings window is made.
        return std::make_unique<SettingsWindowController>(SettingsWindowServices{ .shortcuts = m_shortcuts,
            .workspace = m_services.workspace,
            .permissionHelper = permissionHelper(),
            .isLaunchAtLoginEnabled = [] { return LoginItem().isEnabled(); },
            .setLaunchAtLoginEnabled = [](bool enabled) { return LoginItem().setEnabled(enabled); },
            .launchAtLoginFolder = [] { return LoginItem::folderPath(); },
            .updater = { .checkForUpdates = [this](QWidget* parent) { updateChecker().checkForUpdates(parent); },
                .automaticallyChecksForUpdates = [this] { return updateChecker().automaticallyChecksForUpdates(); },
                .setAutomaticallyChecksForUpdates
                = [this](bool on) { updateChecker().setAutomaticallyChecksForUpdates(on); } },
            .installedRecognitionLanguages
            = [recognizer] { return recognizer ? recognizer->installedLanguages() : QStringList(); } });
    });
}

TutorialWindowController& WindowControllers::tutorialWindowController()
{
    return onFirstUse(m_tutorialWindowController, [this] {
        // The tutorial's closing step shows the main window, creating it if it does not exist yet.
        return std::make_unique<TutorialWindowController>(
            m_shortcuts, permissionHelper(), [this] { windowController().show(); });
    });
}

AccessibilityRequiredWindowController& WindowControllers::accessibilityRequiredWindowController()
{
    return onFirstUse(m_accessibilityRequiredWindowController,
        [this] { return std::make_unique<AccessibilityRequiredWindowController>(permissionHelper()); });
}

PermissionHelper& WindowControllers::permissionHelper()
{
    // Shared by the tutorial, the settings window, the paste stack, the keyboard-access window and
    // the paster, so they all see one permission state.
    return onFirstUse(
        m_permissionHelper, [this] { return std::make_unique<PermissionHelper>(m_services.accessibilityProbe); });
}

FrontApplicationPaster& WindowControllers::paster()
{
    return onFirstUse(m_paster, [this] {
        // The paster passes its own source to askForKeyboardAccess, so the window is worded for
        // whichever feature pasted. The untaken-copies object stays owned here; the paster gets
        // only a pointer to it.
        return std::make_unique<FrontApplicationPaster>(
            m_services.workspace, m_services.keyboard, *m_appHotKeys, m_services.pasteboard, permissionHelper(),
            [this](AccessibilitySource source) { askForKeyboardAccess(source); }, m_untakenCopies.get());
    });
}

UpdateChecker& WindowControllers::updateChecker()
{
    // Given the services' network manager and this build's version; a null manager makes the
    // checker use a private one.
    return onFirstUse(
        m_updateChecker, [this] { return std::make_unique<UpdateChecker>(m_services.network, appVersion()); });
}

void WindowControllers::toggleMainWindow()
{
    windowController().toggle();
}

void WindowControllers::togglePasteList()
{
    pasteListWindowController().toggle();
}

void WindowControllers::togglePasteStack()
{
    pasteStackWindowController().togglePanel();
}

void WindowControllers::toggleRecentHistories()
{
    RecentHistoriesWindowController& controller = recentHistoriesWindowController();
    // A panel whose window was never loaded counts as hidden, so the first toggle always shows it.
    if (controller.isWindowLoaded() && controller.isVisible()) {
        controller.hidePanel();
    } else {
        controller.showPanel();
    }
}

void WindowControllers::askForKeyboardAccess(AccessibilitySource source)
{
    // The source is stored before the window is shown, so the window can be worded for the feature
    // that asked.
    Shared<AccessibilitySource>(accessibilitySourceKey).set(source);
    accessibilityRequiredWindowController().showWindow();
}
