#pragma once

#include "AppDelegate/AppServices.h"
#include "AppDelegate/CopiesNotKeptNotice.h"
#include "KeypressMonitor/EventLoopScheduler.h"
#include "SharedValues/ObservationToken.h"
#include "Store/Schema/StartupCheck.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class AppIconCache;
class DatabaseWriter;
class GlobalShortcutTable;
class GlobalShortcuts;
class KeypressMonitor;
class MenuBarActions;
class MenuBarExtra;
class PasteboardMonitor;
class PermissionHelper;
class WindowControllers;

// The launch sequence and the three observations it starts, which keep the tray icon, the clipboard poll
// and text expansion in step with their settings for the rest of the process. The launch opens the database
// and hands it to WindowControllers for the windows. It owns what those observations drive: the tray icon,
// the clipboard monitor and the keypress monitor, each made on first use over that database (the permission
// helper they read belongs to WindowControllers, whose windows show it too); and the application icon cache,
// made once the database is open and handed to the windows with it. Once the database is open it checks the file
// and sweeps the data folder off the interface thread (StartupCheck); a damaged database, found then or by any later
// statement, is reported with the same alert as one that cannot be opened, once, and nothing more is recorded into
// it. Copies that cannot be stored (a full disk) are told once per spell (CopiesNotKeptNotice); recording goes on
// meanwhile and keeps them again once there is room. At quit it deletes the paste stack's histories with their
// files. Main thread only.
class AppLaunch final {
    Q_DECLARE_TR_FUNCTIONS(AppLaunch)

public:
    // Everything given must outlive the launch.
    AppLaunch(const AppServices& services, WindowControllers& windows, const GlobalShortcutTable& shortcutTable,
        GlobalShortcuts& shortcuts, MenuBarActions& menuActions);
    ~AppLaunch();
    AppLaunch(const AppLaunch&) = delete;
    AppLaunch& operator=(const AppLaunch&) = delete;

    // Opens the database, registers the global shortcuts, starts the three observations and shows the first
    // window (none at a login start). A database that cannot be opened is reported to the user.
    void performLaunch(bool launchedAtLogin);

    // Whether the database is open and sound: false when it could not be opened or was found damaged.
    bool isDatabaseOpen() const { return m_database != nullptr && !m_databaseDamaged; }
    // Whether the check of the database and data folder started by the launch still runs.
    bool isCheckingStore() const { return m_checkingStore; }
    bool hasMenuBarExtra() const { return m_menuBarExtra != nullptr; }

    PasteboardMonitor& monitor();
    CopiesNotKeptNotice& copiesNotKeptNotice() { return m_copiesNotKeptNotice; }
    PermissionHelper& permissionHelper();
    // The process's keypress monitor, made on first use; null without a database (no snippets to expand). It
    // pastes through the windows' paster.
    KeypressMonitor* keypressMonitor();

    // The observation bodies.
    void setMenuBarExtraVisible(bool visible);
    void updatePasteboardMonitorTimer();
    void updateKeypressMonitor();

private:
    void openDatabase();
    void startStoreCheck();
    void reportDatabaseDamage(const QString& reason);
    void reportDatabaseFailure(const QString& reason);
    void reportCopiesNotKept(const QString& reason);
    void deletePasteStackHistories();

    AppServices m_services;
    WindowControllers& m_windows;
    const GlobalShortcutTable& m_shortcutTable;
    GlobalShortcuts& m_shortcuts;
    MenuBarActions& m_menuActions;

    QObject m_context; // receives what worker threads report, for as long as the launch lives
    std::shared_ptr<DatabaseWriter> m_database;
    bool m_databaseDamaged = false;
    bool m_databaseFailureReported = false;
    // The check runs on the program's pool and reports through this watcher, which goes with the launch: a check
    // that ends after the launch is gone reports to nothing.
    QFutureWatcher<StartupCheck> m_storeCheck;
    bool m_checkingStore = false;
    std::unique_ptr<AppIconCache> m_appIconCache;
    std::unique_ptr<PasteboardMonitor> m_monitor;
    EventLoopScheduler m_scheduler;
    std::unique_ptr<KeypressMonitor> m_keypressMonitor;
    std::unique_ptr<MenuBarExtra> m_menuBarExtra;
    CopiesNotKeptNotice m_copiesNotKeptNotice;
    ObservationToken m_menuBarObservation;
    ObservationToken m_timerObservation;
    ObservationToken m_keypressObservation;
};
