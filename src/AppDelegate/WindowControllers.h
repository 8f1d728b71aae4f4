#pragma once

#include "AppDelegate/AppServices.h"
#include "Settings/AccessibilitySource.h"

#include <functional>
#include <memory>

class AccessibilityRequiredWindowController;
class AppHotKeys;
class AppIconCache;
class ApplicationMenu;
class DatabaseWriter;
class FrontApplicationPaster;
class Pasteboard;
class GlobalShortcuts;
class PasteListWindowController;
class PasteStackWindowController;
class PermissionHelper;
class QMimeData;
class RecentHistoriesWindowController;
class SettingsWindowController;
class TutorialWindowController;
class UntakenCopies;
class UpdateChecker;
class WindowController;

// The owner of every window and panel of the program. Each controller is created on its first use, over
// the facilities main handed in, and kept until the process ends; windows are only shown, hidden or
// closed. Everything that opens a window (shortcuts, the tray menu, links, commands, the launch, other
// windows) reaches it here; a new window plugs in as one more accessor and, when the shortcuts or menus
// open it, one more toggle. It also owns the program's one paster, which every window, the paste-history
// shortcuts and text expansion paste through. Main thread only.
class WindowControllers final {
public:
    // The shortcuts must outlive the controllers (the recorders of the settings window and tutorial use them).
    WindowControllers(const AppServices& services, GlobalShortcuts& shortcuts);
    ~WindowControllers();
    WindowControllers(const WindowControllers&) = delete;
    WindowControllers& operator=(const WindowControllers&) = delete;

    WindowController& windowController(); // the main window
    PasteListWindowController& pasteListWindowController();
    PasteStackWindowController& pasteStackWindowController();
    RecentHistoriesWindowController& recentHistoriesWindowController();
    SettingsWindowController& settingsWindowController();
    TutorialWindowController& tutorialWindowController();
    AccessibilityRequiredWindowController& accessibilityRequiredWindowController(); // the keyboard-access window

    // Keyboard access, re-checked every 3 seconds; shared by the launch's observations and the windows
    // that show it. Made on first use.
    PermissionHelper& permissionHelper();
    // The program's one paster (over the keyboard simulator main made, the paste stack's hot keys and
    // keyboard access); it shows the keyboard-access window worded for the feature that pasted. Made on
    // first use.
    FrontApplicationPaster& paster();
    // The copies other programs made that the recorders (the launch's monitor, the paste stack's) have not taken
    // yet: every write of the clipboard, the paster's and the windows' Copy, waits for them.
    UntakenCopies& untakenCopies() { return *m_untakenCopies; }
    // The update check the About pane asks for. Made on first use.
    UpdateChecker& updateChecker();

    // The toggles behind the shortcuts, the tray menu and the commands.
    // Hides the main window while it is visible, shows it otherwise.
    void toggleMainWindow();
    // Shows a paste list that was never loaded; otherwise flips its visibility flag.
    void togglePasteList();
    void togglePasteStack();
    // Hides a loaded, visible recent-histories panel; shows it otherwise.
    void toggleRecentHistories();

    // Tells the user that `source` needs keyboard access: the keyboard-access window, worded for it.
    void askForKeyboardAccess(AccessibilitySource source);

    // How content dropped on the main window's history list is recorded (the clipboard monitor's capture,
    // which the launch owns). Set before the main window is first used; unset, drops are refused.
    void setDropCapture(std::function<bool(const QMimeData& dropped)> capture) { m_dropCapture = std::move(capture); }

    // The database the launch opened, with the cache of its applications' icons, handed to every window made
    // from then on: the launch sets them before it shows any window. Null until then, and when it could not be
    // opened: the windows then show no history. The cache outlives the windows.
    void setDatabase(std::shared_ptr<DatabaseWriter> database, AppIconCache* appIcons)
    {
        m_database = std::move(database);
        m_appIcons = appIcons;
    }
    const std::shared_ptr<DatabaseWriter>& database() const { return m_database; }

    // The application menu whose items the main window's menu bar places. Set before the main window is
    // first used; unset, the menu bar has no settings, update or maker-link items. The menu's items may go
    // before the main window (a deleted QAction leaves the menus it was in).
    void setApplicationMenu(ApplicationMenu* menu) { m_applicationMenu = menu; }

private:
    AppServices m_services;
    GlobalShortcuts& m_shortcuts;
    std::shared_ptr<DatabaseWriter> m_database;
    AppIconCache* m_appIcons = nullptr;
    std::unique_ptr<PermissionHelper> m_permissionHelper;
    std::unique_ptr<UpdateChecker> m_updateChecker;
    // Declared before the controllers so it outlives them: the paste stack gives its Ctrl+V grab back
    // when it is destroyed.
    std::unique_ptr<AppHotKeys> m_appHotKeys;
    std::unique_ptr<UntakenCopies> m_untakenCopies;
    // Declared before the controllers, which paste through it, and after the hot keys it lets go of.
    std::unique_ptr<FrontApplicationPaster> m_paster;
    std::function<bool(const QMimeData&)> m_dropCapture;
    ApplicationMenu* m_applicationMenu = nullptr; // read only when the main window is made
    std::unique_ptr<WindowController> m_windowController;
    std::unique_ptr<PasteListWindowController> m_pasteListWindowController;
    std::unique_ptr<PasteStackWindowController> m_pasteStackWindowController;
    std::unique_ptr<RecentHistoriesWindowController> m_recentHistoriesWindowController;
    std::unique_ptr<SettingsWindowController> m_settingsWindowController;
    std::unique_ptr<TutorialWindowController> m_tutorialWindowController;
    std::unique_ptr<AccessibilityRequiredWindowController> m_accessibilityRequiredWindowController;
};
