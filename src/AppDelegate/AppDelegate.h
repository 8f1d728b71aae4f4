#pragma once

#include "AppDelegate/AppLaunch.h"
#include "AppDelegate/AppServices.h"
#include "AppDelegate/ApplicationCommandHandler.h"
#include "AppDelegate/GlobalShortcutTable.h"
#include "AppDelegate/RecentHistoryPaster.h"
#include "AppDelegate/URLSchemeActions.h"
#include "AppDelegate/WindowControllers.h"
#include "KeypressMonitor/KeyboardSimulator.h"
#include "MenuBarExtra/MenuBarActions.h"
#include "Platform/HotKeys/GlobalShortcuts.h"

#include <QObject>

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

    void performLaunch(bool launchedAtLogin) { m_launch.performLaunch(launchedAtLogin); }

    AppLaunch& launch() { return m_launch; }
    WindowControllers& windows() { return m_windows; }
    GlobalShortcuts& globalShortcuts() { return m_globalShortcuts; }
    const GlobalShortcutTable& shortcutTable() const { return m_shortcutTable; }
    KeyboardSimulator& keyboardSimulator() { return m_keyboardSimulator; }

    // Pastes the n-th most recently copied history (1 = the latest) into the application in front.
    bool pasteRecentHistory(int n) { return m_recentHistoryPaster.paste(n); }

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
    KeyboardSimulator m_keyboardSimulator;
    GlobalShortcuts m_globalShortcuts;
    WindowControllers m_windows;
    RecentHistoryPaster m_recentHistoryPaster;
    GlobalShortcutTable m_shortcutTable;
    AppLaunch m_launch;
};
