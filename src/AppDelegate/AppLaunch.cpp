#include "AppDelegate/AppLaunch.h"

#include "AppDelegate/GlobalShortcutTable.h"
#include "AppDelegate/WindowControllers.h"
#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Database/DefaultDatabase.h"
#include "KeypressMonitor/KeypressMonitor.h"
#include "MenuBarExtra/MenuBarExtra.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Permissions/PermissionHelper.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/App/AppIconCache.h"
#include "Store/Persistence.h"
#include "Store/Schema/StoreSchema.h"
#include "Tutorial/TutorialWindowController.h"
#include "WindowController/WindowController.h"

#include <QMessageBox>

namespace {

template <class T> T value(const SharedKey<T>& key)
{
    return SharedValueStore::shared().get(key);
}

// While the first launch lasts, both pause switches are ignored: the tutorial shows recording and
// expansion at work whatever they say.
bool isPaused(const SharedKey<bool>& pauseKey)
{
    return !value(isFirstLaunchKey) && value(pauseKey);
}

} // namespace

AppLaunch::AppLaunch(const AppServices& services, WindowControllers& windows, KeyboardSimulator& keyboard,
    const GlobalShortcutTable& shortcutTable, GlobalShortcuts& shortcuts, MenuBarActions& menuActions)
    : m_services(services)
    , m_windows(windows)
    , m_keyboard(keyboard)
    , m_shortcutTable(shortcutTable)
    , m_shortcuts(shortcuts)
    , m_menuActions(menuActions)
{
}

AppLaunch::~AppLaunch() = default;

void AppLaunch::performLaunch(bool launchedAtLogin)
{
    installDatabase();
    m_shortcutTable.registerHandlers(m_shortcuts);
    m_menuBarObservation = observe([this] { setMenuBarExtraVisible(value(showMenuBarIconKey)); });
    m_timerObservation = observe([this] { updatePasteboardMonitorTimer(); });
    m_keypressObservation = observe([this] { updateKeypressMonitor(); });
    if (launchedAtLogin) {
        return; // no window at a login start; the taskbar setting has nothing else to do on X11
    }
    if (value(isFirstLaunchKey)) {
        m_windows.tutorialWindowController().showWindow();
    } else {
        m_windows.windowController().show();
    }
}

void AppLaunch::installDatabase()
{
    try {
        installMainDatabase(m_services.persistence);
        m_databaseOpen = true;
    } catch (const std::exception& error) {
        reportDatabaseFailure(QString::fromUtf8(error.what()));
    }
    // The application icons of the histories come from the database just opened (none without one).
    m_appIconCache = std::make_unique<AppIconCache>(m_services.workspace, DefaultDatabase::get());
    m_appIconCacheInstance.emplace(*m_appIconCache);
}

void AppLaunch::reportDatabaseFailure(const QString& reason)
{
    const QString path = m_services.persistence.databasePath();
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

PasteboardMonitor& AppLaunch::monitor()
{
    if (!m_monitor) {
        m_monitor = std::make_unique<PasteboardMonitor>(DefaultDatabase::get(), m_services.persistence,
            m_services.pasteboard, m_services.workspace, m_services.followUps);
    }
    return *m_monitor;
}

PermissionHelper& AppLaunch::permissionHelper()
{
    return m_windows.permissionHelper();
}

KeypressMonitor* AppLaunch::keypressMonitor()
{
    if (!m_keypressMonitor) {
        auto database = DefaultDatabase::get();
        if (!database) {
            return nullptr; // without a database there are no snippets to expand
        }
        m_keypressMonitor = std::make_unique<KeypressMonitor>(
            m_services.keyMonitor, m_services.pasteboard, m_keyboard, m_scheduler, database);
        m_keypressMonitorInstance.emplace(*m_keypressMonitor);
    }
    return m_keypressMonitor.get();
}

void AppLaunch::setMenuBarExtraVisible(bool visible)
{
    if (visible && !m_menuBarExtra) {
        m_menuBarExtra = std::make_unique<MenuBarExtra>(m_menuActions);
    } else if (!visible) {
        m_menuBarExtra.reset();
    }
}

void AppLaunch::updatePasteboardMonitorTimer()
{
    if (!m_databaseOpen) {
        return;
    }
    PasteboardMonitor& pasteboardMonitor = monitor();
    if (isPaused(pasteboardMonitorPausedKey)) {
        pasteboardMonitor.stopPolling();
        return;
    }
    pasteboardMonitor.startPolling();
}

void AppLaunch::updateKeypressMonitor()
{
    if (isPaused(textExpansionPausedKey)) {
        if (m_keypressMonitor) {
            m_keypressMonitor->stopMonitoring();
        }
        return;
    }
    if (!permissionHelper().isAccesibilityEnabled()) {
        // X11 has no permission prompt: the user is told why expansion cannot run. No synthetic key is
        // sent to find out (a synthetic Ctrl+C would reach the application in front). Access can also be
        // lost while expansion runs, and then it stops.
        if (m_keypressMonitor) {
            m_keypressMonitor->stopMonitoring();
        }
        m_windows.askForKeyboardAccess(AccessibilitySource::TextExpansion);
        return;
    }
    if (KeypressMonitor* expansion = keypressMonitor()) {
        expansion->startMonitoring();
    }
}
