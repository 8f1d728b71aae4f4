#pragma once

#include "Settings/ShortcutName.h"
#include "SharedValues/ObservationToken.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class GlobalShortcuts;
class MenuBarActions;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray icon and its menu. Its image tells which of the two background features (recording the
// clipboard, text expansion) is paused, and follows the two pause flags at once; the pause items
// are retitled each time the menu is about to show. The application keeps one while the setting
// "showMenuBarIcon" is on and destroys it to remove the icon. Without a system tray nothing shows,
// and a tray that appears later (a panel started after the program) gets the icon. Beside the items that
// a global shortcut also reaches, the menu shows the combination recorded for it (none while none is); it has
// no keys of its own, which would read as global shortcuts.
class MenuBarExtra final : public QObject {
    Q_OBJECT

public:
    // The actions and the shortcuts must outlive this object.
    MenuBarExtra(MenuBarActions& actions, GlobalShortcuts& shortcuts, QObject* parent = nullptr);
    ~MenuBarExtra() override;

    // "manuBarIconFull" (nothing paused), "menuBarIconClipboard" (text expansion paused),
    // "menuBarIconSnippets" (clipboard paused), "menuBarIconPaused" (both).
    static QString iconName(bool pasteboardMonitorPaused, bool textExpansionPaused);

    // The image the icon shows now.
    QString currentIconName() const { return m_currentIconName; }

    QMenu* menu() const { return m_menu.get(); }
    QSystemTrayIcon* trayIcon() const { return m_trayIcon.get(); }

    // Shows a warning in a balloon from the icon. False, showing nothing, when no tray holds the icon (there is no
    // tray on the desktop) or the tray cannot show messages.
    bool showMessage(const QString& title, const QString& text);

private:
    void makeStatusMenu();
    // An item with the icon of that name, showing the combination of the global shortcut that does the same.
    QAction* addItem(const QString& title, const QString& iconName, void (MenuBarExtra::*slot)(),
        std::optional<ShortcutName> shortcut = std::nullopt);
    void showShortcut(const QString& name);
    void updateMenuBarIcon();
    void retitlePauseItems();

    void openMainWindow();
    void togglePasteList();
    void togglePasteStack();
    void toggleRecentHistories();
    void toggleClipboard();
    void toggleTextExpansion();
    void showSettings();
    void quitApp();

    MenuBarActions& m_actions;
    GlobalShortcuts& m_shortcuts;
    std::map<QString, QAction*> m_shortcutItems; // by shortcut name
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
    QAction* m_clipboardItem = nullptr;
    QAction* m_textExpansionItem = nullptr;
    QString m_currentIconName;
    ObservationToken m_iconObservation;
};
