#include "AppDelegate/AppDelegate.h"

#include "AppDelegate/URLSchemeHandler.h"
#include "AppDelegate/UpdateChecker.h"
#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Database/DefaultDatabase.h"
#include "KeypressMonitor/KeyboardSimulator.h"
#include "KeypressMonitor/KeypressMonitor.h"
#include "MenuBarExtra/MenuBarExtra.h"
#include "PasteList/PasteListWindowController.h"
#include "PasteStack/PasteStackWindowController.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Permissions/AccessibilityRequiredWindowController.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/HotKeys/GlobalShortcuts.h"
#include "Platform/Keyboard/KeyEventPoster.h"
#include "RecentHistories/RecentHistoriesWindowController.h"
#include "Settings/SettingsWindow/SettingsWindowController.h"
#include "SharedValues/Shared.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/History/HistoryActions.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Tutorial/TutorialWindowController.h"
#include "WindowController/WindowController.h"

#include <QApplication>
#include <QMessageBox>

namespace {

template <class T> T value(const SharedKey<T>& key)
{
    return SharedValueStore::shared().get(key);
}

} // namespace

const QStringList& AppDelegate::globalShortcutNames()
{
    static const QStringList names = {
        QStringLiteral("showPasteList"),
        QStringLiteral("showPasteStack"),
        QStringLiteral("showMainWindow"),
        QStringLiteral("showRecentHistories"),
        QStringLiteral("pasteHistory1"),
        QStringLiteral("pasteHistory2"),
        QStringLiteral("pasteHistory3"),
        QStringLiteral("pasteHistory4"),
        QStringLiteral("pasteHistory5"),
        QStringLiteral("pasteHistory6"),
        QStringLiteral("pasteHistory7"),
        QStringLiteral("pasteHistory8"),
    };
    return names;
}

AppDelegate::AppDelegate(AppServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_appHotKeys(std::make_unique<AppHotKeys>(services.hotKeyGrabber))
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::performLaunch(bool launchedAtLogin)
{
    Persistence::shared();
    installDatabase();
    registerGlobalShortcuts();
    m_menuBarObservation = observe([this] { setMenuBarExtraVisible(value(showMenuBarIconKey)); });
    m_timerObservation = observe([this] { updatePasteboardMonitorTimer(); });
    m_keypressObservation = observe([this] { updateKeypressMonitor(); });
    if (launchedAtLogin) {
        return; // no window at a login start; the taskbar setting has nothing else to do on X11
    }
    if (value(isFirstLaunchKey)) {
        tutorialWindowController().showWindow();
    } else {
        windowController().show();
    }
}

void AppDelegate::installDatabase()
{
    try {
        installMainDatabase();
        m_databaseOpen = true;
    } catch (const std::exception& error) {
        reportDatabaseFailure(QString::fromUtf8(error.what()));
    }
}

void AppDelegate::reportDatabaseFailure(const QString& reason)
{
    const QString path = Persistence::shared().databasePath();
    qCCritical(lcApp, "Cannot open the database %s: %s", qUtf8Printable(path), qUtf8Printable(reason));
    auto* box = new QMessageBox(QMessageBox::Critical, tr("Quorvane Cannot Open Its Database"),
        tr("Nothing you copy is recorded until this is solved."));
    box->setInformativeText(tr("The database \"%1\" could not be opened: %2\n\nCheck that its folder is writable "
                               "and that the disk has free space, then start Quorvane again. If the file is "
                               "damaged, move it aside to start a new history. Quorvane has not changed the file.")
                                .arg(path, reason));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

PasteboardMonitor& AppDelegate::monitor()
{
    if (!m_monitor) {
        auto database = DefaultDatabase::get();
        m_monitor = std::make_unique<PasteboardMonitor>(
            database, m_services.pasteboard, m_services.workspace, m_services.followUps);
    }
    return *m_monitor;
}

WindowController& AppDelegate::windowController()
{
    if (!m_windowController) {
        m_windowController = std::make_unique<WindowController>();
    }
    return *m_windowController;
}

PasteListWindowController& AppDelegate::pasteListWindowController()
{
    if (!m_pasteListWindowController) {
        m_pasteListWindowController = std::make_unique<PasteListWindowController>();
    }
    return *m_pasteListWindowController;
}

PasteStackWindowController& AppDelegate::pasteStackWindowController()
{
    if (!m_pasteStackWindowController) {
        m_pasteStackWindowController = std::make_unique<PasteStackWindowController>(m_services.pasteboard,
            m_services.workspace, *m_appHotKeys, m_services.keyEventPoster, m_services.accessibilityProbe, [this] {
                SharedValueStore::shared().set(
                    AccessibilityRequiredWindowController::accessibilitySourceKey, AccessibilitySource::PasteStack);
                accessibilityRequiredWindowController().showWindow();
            });
    }
    return *m_pasteStackWindowController;
}

RecentHistoriesWindowController& AppDelegate::recentHistoriesWindowController()
{
    if (!m_recentHistoriesWindowController) {
        m_recentHistoriesWindowController = std::make_unique<RecentHistoriesWindowController>();
    }
    return *m_recentHistoriesWindowController;
}

SettingsWindowController& AppDelegate::settingsWindowController()
{
    if (!m_settingsWindowController) {
        m_settingsWindowController = std::make_unique<SettingsWindowController>();
    }
    return *m_settingsWindowController;
}

TutorialWindowController& AppDelegate::tutorialWindowController()
{
    if (!m_tutorialWindowController) {
        m_tutorialWindowController = std::make_unique<TutorialWindowController>();
    }
    return *m_tutorialWindowController;
}

AccessibilityRequiredWindowController& AppDelegate::accessibilityRequiredWindowController()
{
    if (!m_accessibilityRequiredWindowController) {
        m_accessibilityRequiredWindowController = std::make_unique<AccessibilityRequiredWindowController>();
    }
    return *m_accessibilityRequiredWindowController;
}

GlobalShortcuts& AppDelegate::globalShortcuts()
{
    if (!m_globalShortcuts) {
        m_globalShortcuts = std::make_unique<GlobalShortcuts>(m_services.hotKeyGrabber);
    }
    return *m_globalShortcuts;
}

PermissionHelper& AppDelegate::permissionHelper()
{
    if (!m_permissionHelper) {
        m_permissionHelper = std::make_unique<PermissionHelper>(m_services.accessibilityProbe);
    }
    return *m_permissionHelper;
}

void AppDelegate::setMenuBarExtraVisible(bool visible)
{
    if (visible && !m_menuBarExtra) {
        m_menuBarExtra = std::make_unique<MenuBarExtra>(*this);
    } else if (!visible) {
        m_menuBarExtra.reset();
    }
}

void AppDelegate::updatePasteboardMonitorTimer()
{
    if (!m_databaseOpen) {
        return;
    }
    PasteboardMonitor& pasteboardMonitor = monitor();
    if (!value(isFirstLaunchKey) && value(MenuBarExtra::pasteboardMonitorPausedKey)) {
        pasteboardMonitor.stopPolling();
        return;
    }
    pasteboardMonitor.startPolling();
}

void AppDelegate::updateKeypressMonitor()
{
    if (!value(isFirstLaunchKey) && value(MenuBarExtra::textExpansionPausedKey)) {
        stopTextExpansion();
        return;
    }
    if (!permissionHelper().isAccesibilityEnabled()) {
        // X11 has no permission prompt: the user is told why expansion cannot run. No synthetic key is
        // sent to find out (a synthetic Ctrl+C would reach the application in front).
        SharedValueStore::shared().set(
            AccessibilityRequiredWindowController::accessibilitySourceKey, AccessibilitySource::TextExpansion);
        accessibilityRequiredWindowController().showWindow();
        return;
    }
    startTextExpansion();
}

void AppDelegate::registerGlobalShortcuts()
{
    GlobalShortcuts& shortcuts = globalShortcuts();
    const QStringList& names = globalShortcutNames();
    shortcuts.onKeyUp(names[0], [this] { togglePasteListPanel(); });
    shortcuts.onKeyUp(names[1], [this] { togglePasteStackPanel(); });
    shortcuts.onKeyUp(names[2], [this] { toggleMainWindow(); });
    shortcuts.onKeyUp(names[3], [this] { toggleRecentHistoriesPanel(); });
    for (int n = 1; n <= 8; ++n) {
        shortcuts.onKeyUp(names[3 + n], [this, n] { pasteRecentHistory(n); });
    }
}

bool AppDelegate::pasteRecentHistory(int n)
{
    auto database = DefaultDatabase::get();
    if (!database || n < 1) {
        return false;
    }
    QList<History> latest;
    try {
        latest = database->read([n](Database& db) {
            return fetchAll<History>(
                db, Request(History::table()).order({ History::TableColumns::copiedAt.desc() }).limit(n));
        });
    } catch (const std::exception& error) {
        qCWarning(lcApp, "Cannot read the latest histories: %s", error.what());
        return false;
    }
    if (latest.size() < n) {
        return false;
    }
    // The paste keystroke only follows a successful write-back, so nothing stale is pasted.
    if (!copyToPasteboard(*database, { latest.last() }, m_services.pasteboard)) {
        return false;
    }
    simulatePaste();
    return true;
}

void AppDelegate::toggleMainWindow()
{
    windowController().toggle();
}

void AppDelegate::togglePasteListPanel()
{
    PasteListWindowController& controller = pasteListWindowController();
    if (!controller.isWindowLoaded()) {
        controller.showPanel();
    } else {
        Shared<bool>(PasteListWindowController::isVisibleKey).toggle();
    }
}

void AppDelegate::togglePasteStackPanel()
{
    pasteStackWindowController().togglePanel();
}

void AppDelegate::toggleRecentHistoriesPanel()
{
    RecentHistoriesWindowController& controller = recentHistoriesWindowController();
    if (controller.isWindowLoaded() && controller.isVisible()) {
        controller.hidePanel();
    } else {
        controller.showPanel();
    }
}

void AppDelegate::openMainWindow()
{
    windowController().show();
}

void AppDelegate::showSettings()
{
    settingsWindowController().show();
}

void AppDelegate::quit()
{
    QApplication::quit();
}

void AppDelegate::perform(ApplicationCommand command)
{
    switch (command) {
    case ApplicationCommand::ToggleMainWindow:
        toggleMainWindow();
        break;
    case ApplicationCommand::TogglePasteList:
        togglePasteListPanel();
        break;
    case ApplicationCommand::TogglePasteStack:
        togglePasteStackPanel();
        break;
    case ApplicationCommand::ToggleRecentHistories:
        toggleRecentHistoriesPanel();
        break;
    case ApplicationCommand::ShowPasteList:
        pasteListWindowController().showPanel();
        break;
    case ApplicationCommand::ShowPasteStack:
        pasteStackWindowController().showPanel();
        break;
    case ApplicationCommand::ToggleClipboard:
        Shared<bool>(MenuBarExtra::pasteboardMonitorPausedKey).toggle();
        break;
    case ApplicationCommand::ToggleTextExpansion:
        Shared<bool>(MenuBarExtra::textExpansionPausedKey).toggle();
        break;
    }
}

void AppDelegate::reopen()
{
    windowController().show();
}

void AppDelegate::openURLs(const QStringList& urls)
{
    URLSchemeHandler(*this).handleURL(urls);
}

void AppDelegate::showMainWindow()
{
    windowController().show();
}

void AppDelegate::selectHistory(const QString& id)
{
    qCInfo(lcApp, "Selecting history %s", qUtf8Printable(id));
    URLSchemeActions::selectHistory(id);
}

KeypressMonitor* AppDelegate::keypressMonitor()
{
    if (!m_keypressMonitor) {
        auto database = DefaultDatabase::get();
        if (!database) {
            return nullptr; // without a database there are no snippets to expand
        }
        m_keypressMonitor = std::make_unique<KeypressMonitor>(
            m_services.keyMonitor, m_services.pasteboard, keyboardSimulator(), m_scheduler, database);
    }
    return m_keypressMonitor.get();
}

KeyboardSimulator& AppDelegate::keyboardSimulator()
{
    if (!m_keyboardSimulator) {
        m_keyboardSimulator = std::make_unique<KeyboardSimulator>(m_services.keyEventPoster, m_services.workspace);
    }
    return *m_keyboardSimulator;
}

void AppDelegate::startTextExpansion()
{
    if (KeypressMonitor* expansion = keypressMonitor()) {
        expansion->startMonitoring();
    }
}

void AppDelegate::stopTextExpansion()
{
    if (m_keypressMonitor) {
        m_keypressMonitor->stopMonitoring();
    }
}

void AppDelegate::simulatePaste()
{
    keyboardSimulator().simulatePaste();
}
