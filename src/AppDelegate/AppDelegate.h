#pragma once

#include "AppDelegate/AppLaunch.h"
#include "AppDelegate/AppServices.h"
#include "AppDelegate/ApplicationCommandHandler.h"
#include "AppDelegate/ApplicationMenu.h"
#include "AppDelegate/GlobalShortcutTable.h"
#include "AppDelegate/RecentHistoryPaster.h"
#include "AppDelegate/URLSchemeActions.h"
#include "AppDelegate/WindowControllers.h"
#include "MenuBarExtra/MenuBarActions.h"
#include "Platform/HotKeys/GlobalShortcuts.h"

#include <QObject>

#include <memory>

class UpdateChecker;

// The application: it puts together the launch with its observations (AppLaunch), the owner of the
// windows (WindowControllers) and the global shortcuts (GlobalShortcutTable), and answers the tray menu,
// links and commands by forwarding to them. It lives for the whole process. Main thread only.
class AppDelegate final : public QObject,
                          public MenuBarActions,
                          public ApplicationCommandHandler,
                          public URLSchemeActions {
    Q_OBJECT

public:
    explicit AppDelegate(AppServices services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence; then, when an update feed is set, one update check that speaks up only when a
    // newer release exists.
    void performLaunch(bool launchedAtLogin);

    AppLaunch& launch() { return m_launch; }
    WindowControllers& windows() { return m_windows; }
    GlobalShortcuts& globalShortcuts() { return m_globalShortcuts; }
    const GlobalShortcutTable& shortcutTable() const { return m_shortcutTable; }

    // Pastes the n-th most recently copied history (1 = the latest) into the application in front.
    void pasteRecentHistory(int n, HistoriesPasted pasted = {}) { m_recentHistoryPaster.paste(n, std::move(pasted)); }

    // The update checker, made on first use. It only tells of new releases; it never downloads anything.
    UpdateChecker& updaterController();
    // Checks for updates now and tells the user the outcome.
    void checkForUpdates();
    // The actions of the application's menu (updates, settings, the maker's pages).
    ApplicationMenu& applicationMenu() { return m_applicationMenu; }

    // MenuBarActions
    void openMainWindow() override;
    void togglePasteList() override;
    void togglePasteStack() override;
    void toggleRecentHistories() override;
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
    AppServices m_services;
    GlobalShortcuts m_globalShortcuts;
    WindowControllers m_windows;
    RecentHistoryPaster m_recentHistoryPaster;
    GlobalShortcutTable m_shortcutTable;
    AppLaunch m_launch;
    ApplicationMenu m_applicationMenu;
};
