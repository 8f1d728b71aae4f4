#include "AppDelegate/AppLaunch.h"

#include "Actions/FrontApplicationPaster.h"
#include "AppDelegate/GlobalShortcutTable.h"
#include "AppDelegate/WindowControllers.h"
#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Core/Logging.h"
#include "Core/MainThread.h"
#include "Database/DatabaseError.h"
#include "Database/DatabasePool.h"
#include "KeypressMonitor/KeypressMonitor.h"
#include "MainWindow/WindowController.h"
#include "MenuBarExtra/MenuBarExtra.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "PasteboardMonitor/UntakenCopies.h"
#include "Permissions/PermissionHelper.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/App/AppIconCache.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"
#include "Store/Schema/InMemoryDatabase.h"
#include "Store/Schema/StartupCheck.h"
#include "Store/Schema/StoreSchema.h"
#include "Tutorial/TutorialWindowController.h"
#include "Widgets/AlertWidth.h"
#include "Widgets/LiteralText.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPointer>

#include <atomic>
#include <chrono>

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

// File times come from a coarser clock than the one read at the launch: a file written just after it may look
// a little older. Files this much older than the launch are surely not this process's.
constexpr std::chrono::seconds kFileClockMargin{ 2 };

} // namespace

AppLaunch::AppLaunch(const AppServices& services, WindowControllers& windows, const GlobalShortcutTable& shortcutTable,
    GlobalShortcuts& shortcuts, MenuBarActions& menuActions)
    : m_services(services)
    , m_windows(windows)
    , m_shortcutTable(shortcutTable)
    , m_shortcuts(shortcuts)
    , m_menuActions(menuActions)
    , m_copiesNotKeptNotice(services.notifications, [this](const QString& title, const QString& text) {
        return m_menuBarExtra && m_menuBarExtra->showMessage(title, text);
    })
{
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &m_context,
        [this] { deletePasteStackHistories(); });
}

AppLaunch::~AppLaunch() = default;

void AppLaunch::performLaunch(bool launchedAtLogin)
{
    openDatabase();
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

void AppLaunch::openDatabase()
{
    // Statements run on any thread and the database outlives the launch: a damage report reaches the launch on
    // the main thread, only while it lives, and only the first one is sent.
    Configuration configuration;
    configuration.onDamage = [launch = QPointer<QObject>(&m_context), this,
                                 sent = std::make_shared<std::atomic_bool>(false)](const DatabaseError& error) {
        if (!sent->exchange(true)) {
            qCCritical(lcDatabase, "%s", error.what());
            asyncOnMain(QCoreApplication::instance(), [launch, this, reason = error.message()] {
                if (launch) {
                    reportDatabaseDamage(reason);
                }
            });
        }
    };
    try {
        m_database = StoreSchema::openDatabase(m_services.persistence, configuration);
        startStoreCheck();
    } catch (const std::exception& error) {
        reportDatabaseFailure(QString::fromUtf8(error.what()));
    }
    // The application icons of the histories come from the database just opened (none without one).
    m_appIconCache = std::make_unique<AppIconCache>(m_services.workspace, m_database);
    m_windows.setDatabase(m_database, m_appIconCache.get());
}

void AppLaunch::startStoreCheck()
{
    const QDateTime startedAt = QDateTime::currentDateTimeUtc().addSecs(-kFileClockMargin.count());
    m_checkingStore = true;
    QObject::connect(&m_storeCheck, &QFutureWatcher<StartupCheck>::finished, &m_context, [this] {
        m_checkingStore = false;
        // A check that failed (logged) has found nothing to report.
        const auto check = withErrorReporting([&] { return m_storeCheck.result(); });
        if (check && check->damage) {
            reportDatabaseDamage(*check->damage);
        }
    });
    m_storeCheck.setFuture(
        startInBackground([database = m_database, persistence = m_services.persistence, favicons = m_services.favicons,
                              startedAt] { return StartupCheck::run(*database, persistence, favicons, startedAt); }));
}

void AppLaunch::reportDatabaseDamage(const QString& reason)
{
    // Nothing more is recorded into a damaged file, as the alert says.
    m_databaseDamaged = true;
    if (m_monitor) {
        m_monitor->stopPolling();
    }
    reportDatabaseFailure(reason);
}

void AppLaunch::reportDatabaseFailure(const QString& reason)
{
    if (std::exchange(m_databaseFailureReported, true)) {
        return;
    }
    const QString path = m_services.persistence.databasePath();
    qCCritical(lcApp, "Cannot open the database %s: %s", qUtf8Printable(path), qUtf8Printable(reason));
    auto* box = new QMessageBox(QMessageBox::Critical, tr("Quorvane Cannot Open Its Database"),
        tr("Nothing you copy is recorded until this is solved."));
    setLiteralInformativeText(*box,
        tr("The database \"%1\" could not be opened: %2\n\nCheck that its folder is writable "
           "and that the disk has free space, then start Quorvane again. If the file is "
           "damaged, move it aside to start a new history. Quorvane has not changed the file.")
            .arg(path, reason));
    keepAlertAsWideAsItsText(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void AppLaunch::reportCopiesNotKept(const QString& reason)
{
    const QString folder = m_services.persistence.dataDirectory();
    qCWarning(lcApp, "Copies are not being kept in %s: %s", qUtf8Printable(folder), qUtf8Printable(reason));
    m_copiesNotKeptNotice.tell(folder, reason);
}

void AppLaunch::deletePasteStackHistories()
{
    m_services.pasteStackDatabase.deleteHistories(m_services.persistence, m_services.favicons);
}

PasteboardMonitor& AppLaunch::monitor()
{
    if (!m_monitor) {
        m_monitor = std::make_unique<PasteboardMonitor>(m_database, m_services.persistence, m_services.favicons,
            m_services.pasteboard, m_services.workspace, m_services.followUps);
        QObject::connect(m_monitor.get(), &PasteboardMonitor::copiesNotKept, &m_context,
            [this](const QString& reason) { reportCopiesNotKept(reason); });
        m_windows.untakenCopies().watch(*m_monitor);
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
        if (!m_database) {
            return nullptr; // without a database there are no snippets to expand
        }
        m_keypressMonitor = std::make_unique<KeypressMonitor>(m_services.keyMonitor, m_services.pasteboard,
            m_services.keyboard, m_windows.paster(), m_scheduler, m_database);
    }
    return m_keypressMonitor.get();
}

void AppLaunch::setMenuBarExtraVisible(bool visible)
{
    if (visible && !m_menuBarExtra) {
        m_menuBarExtra = std::make_unique<MenuBarExtra>(m_menuActions, m_shortcuts);
    } else if (!visible) {
        m_menuBarExtra.reset();
    }
}

void AppLaunch::updatePasteboardMonitorTimer()
{
    if (!isDatabaseOpen()) {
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
        // The first launch's tutorial says itself what stays off; a second window on top would hide it. Its
        // end runs this again.
        if (!value(isFirstLaunchKey)) {
            m_windows.askForKeyboardAccess(AccessibilitySource::TextExpansion);
        }
        return;
    }
    if (KeypressMonitor* expansion = keypressMonitor()) {
        expansion->startMonitoring();
    }
}
