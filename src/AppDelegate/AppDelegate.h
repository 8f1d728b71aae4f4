#pragma once

#include "AppDelegate/AppServices.h"
#include "AppDelegate/ApplicationCommandHandler.h"
#include "AppDelegate/URLSchemeActions.h"
#include "KeypressMonitor/EventLoopScheduler.h"
#include "MenuBarExtra/MenuBarActions.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/SharedKey.h"

#include <QObject>

#include <memory>

class AccessibilityRequiredWindowController;
class AppHotKeys;
class GlobalShortcuts;
class KeyboardSimulator;
class KeypressMonitor;
class MenuBarExtra;
class PasteListWindowController;
class PasteStackWindowController;
class PasteboardMonitor;
class PermissionHelper;
class RecentHistoriesWindowController;
class SettingsWindowController;
class TutorialWindowController;
class UpdateChecker;
class WindowController;

// The application: it opens the database, keeps the long-lived controllers and monitors (each made on
// first use and kept until the process ends), and answers the tray menu, global shortcuts, links and
// commands from the command line or the session bus. Main thread only.
class AppDelegate final : public QObject,
                          public MenuBarActions,
                          public ApplicationCommandHandler,
                          public URLSchemeActions {
    Q_OBJECT

public:
    static inline const SharedKey<bool> showDockIconKey
        = SharedKey<bool>::settings(QStringLiteral("showDockIcon"), true);
    static inline const SharedKey<bool> showMenuBarIconKey
        = SharedKey<bool>::settings(QStringLiteral("showMenuBarIcon"), true);
    static inline const SharedKey<bool> isFirstLaunchKey
        = SharedKey<bool>::settings(QStringLiteral("isFirstLaunch"), true);

    // The twelve global shortcuts, in the order their handlers are registered.
    static const QStringList& globalShortcutNames();

    explicit AppDelegate(AppServices services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Opens the database, registers the shortcuts, starts the three observations and shows the first
    // window (none at a login start). A database that cannot be opened is reported to the user.
    void performLaunch(bool launchedAtLogin);

    PasteboardMonitor& monitor();
    WindowController& windowController();
    PasteListWindowController& pasteListWindowController();
    PasteStackWindowController& pasteStackWindowController();
    RecentHistoriesWindowController& recentHistoriesWindowController();
    SettingsWindowController& settingsWindowController();
    TutorialWindowController& tutorialWindowController();
    AccessibilityRequiredWindowController& accessibilityRequiredWindowController();
    GlobalShortcuts& globalShortcuts();
    PermissionHelper& permissionHelper();
    bool hasMenuBarExtra() const { return m_menuBarExtra != nullptr; }
    bool isDatabaseOpen() const { return m_databaseOpen; }

    // Launch pieces, also run by the observations.
    void setMenuBarExtraVisible(bool visible);
    void updatePasteboardMonitorTimer();
    void updateKeypressMonitor();
    void registerGlobalShortcuts();

    // Pastes the N-th most recently copied history (1 = the latest) into the application in front.
    // Returns whether it was written back and pasted.
    bool pasteRecentHistory(int n);

    // Toggles shared by shortcuts, the tray menu and commands.
    void toggleMainWindow();
    void togglePasteListPanel();
    void togglePasteStackPanel();
    void toggleRecentHistoriesPanel();

    // MenuBarActions
    void openMainWindow() override;
    void togglePasteList() override { togglePasteListPanel(); }
    void togglePasteStack() override { togglePasteStackPanel(); }
    void toggleRecentHistories() override { toggleRecentHistoriesPanel(); }
    void showSettings() override;
    void quit() override;

    // ApplicationCommandHandler
    void perform(ApplicationCommand command) override;
    void reopen() override;
    void openURLs(const QStringList& urls) override;

    // URLSchemeActions
    void showMainWindow() override;
    void selectHistory(const QString& id) override;

private:
    void installDatabase();
    void reportDatabaseFailure(const QString& reason);
    KeypressMonitor* keypressMonitor();
    KeyboardSimulator& keyboardSimulator();
    void startTextExpansion();
    void stopTextExpansion();
    void simulatePaste();

    AppServices m_services;
    bool m_databaseOpen = false;
    std::unique_ptr<AppHotKeys> m_appHotKeys;
    std::unique_ptr<GlobalShortcuts> m_globalShortcuts;
    std::unique_ptr<PasteboardMonitor> m_monitor;
    std::unique_ptr<MenuBarExtra> m_menuBarExtra;
    std::unique_ptr<WindowController> m_windowController;
    std::unique_ptr<PasteListWindowController> m_pasteListWindowController;
    std::unique_ptr<PasteStackWindowController> m_pasteStackWindowController;
    std::unique_ptr<RecentHistoriesWindowController> m_recentHistoriesWindowController;
    std::unique_ptr<SettingsWindowController> m_settingsWindowController;
    std::unique_ptr<TutorialWindowController> m_tutorialWindowController;
    std::unique_ptr<AccessibilityRequiredWindowController> m_accessibilityRequiredWindowController;
    std::unique_ptr<PermissionHelper> m_permissionHelper;
    EventLoopScheduler m_scheduler;
    std::unique_ptr<KeyboardSimulator> m_keyboardSimulator;
    std::unique_ptr<KeypressMonitor> m_keypressMonitor;
    ObservationToken m_menuBarObservation;
    ObservationToken m_timerObservation;
    ObservationToken m_keypressObservation;
};
