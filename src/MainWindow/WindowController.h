#pragma once

#include "Core/NotificationCenter.h"
#include "MainWindow/Folder/FolderWindowController.h"
#include "MainWindow/History/HistoryListVerbs.h"
#include "MainWindow/MainMenu.h"
#include "MainWindow/MainToolbar.h"
#include "MainWindow/MainWindowServices.h"
#include "MainWindow/TextEditor/EditorSheet.h"
#include "MainWindow/ToolbarItem.h"
#include "Platform/Workspace/Workspace.h"
#include "Settings/HistorySortOrder.h"
#include "SharedValues/ObservationToken.h"
#include "Store/History/History.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class ActionValidation;
class HistoryListViewController;
class QAction;
class QLineEdit;
class QMainWindow;
class SelectedList;
class SidebarViewController;
class SplitViewController;
class TabViewController;

// The main window's controller: the window with its menu bar and toolbar over the sidebar beside the history
// list or the snippets. It keeps the title after the selected list (and, for the history list, its number of
// items), answers the window-wide commands (new snippet or folder, sort order, find, go to a list) and routes
// the history commands of the menus and toolbar to the list shown, validating every item. The application
// keeps one for the whole process; the window is only shown, hidden or closed. Main thread only.
class WindowController final : public QObject {
    Q_OBJECT

public:
    explicit WindowController(MainWindowServices services, QObject* parent = nullptr);
    ~WindowController() override;

    // Whether the main window is on screen (isMainWindowVisibleKey). It follows the window itself (shown,
    // hidden, closed, minimised), so it is false until the window was first shown, also after a start at login.
    bool isVisible() const;

    // Brings the main window up (restored when minimised), raised and active.
    void show();

    // Closes the main window.
    void hide();

    // The main-window shortcut: hide while visible, show otherwise.
    void toggle();

    QWidget* window() const;

    // The parts, for the application and tests.
    QMainWindow* mainWindow() const { return m_window.get(); }
    HistoryListViewController* historyListViewController() const;
    TabViewController* tabViewController() const { return m_tabs; }
    SidebarViewController* sidebar() const { return m_sidebar; }
    MainToolbar* toolbar() const { return m_toolbar; }
    const MainMenu& mainMenu() const { return *m_menu; }
    // The toolbar's search field, while it is in the toolbar.
    QLineEdit* searchField() const;
    // The window the next Paste goes to: the last window of another program that was active before the main
    // window became active, however it did (shown by the program, clicked, chosen in the window manager's
    // switcher). None when not known.
    std::optional<WindowID> pasteTarget() const { return m_pasteTarget; }

    // The window-wide commands.
    // Makes an empty snippet in the folder shown (else in none), empties the search so that the list shows it,
    // selects it and puts the cursor in its title.
    void newSnippet();
    void newFolder();
    FolderWindowController* folderWindowController() const { return m_folderWindow; }
    // Opens the editor sheet of a history: the rich-text editor for rich text, the plain-text editor for
    // text, links and colours; other histories have none. The sheet replaces the one opened before.
    void edit(const History& history);
    EditorSheet* editorSheet() const { return m_editorSheet; }
    void updateSortOrder(HistorySortOrder order);
    void performFindPanelAction();
    void goTo(const QString& list);

    // Validation of the menu bar's items and of the toolbar's.
    bool validateMenuItem(QAction& action);
    bool validateToolbarItem(ToolbarItem item);

    // The window's title: the selected list's, followed by the number of histories or snippets it lists.
    QString title() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's parts, in the order they are made.
    void setUpWindow();
    HistoryListServices historyListServices();
    void makeContent();
    MainToolbar::Handlers toolbarHandlers();
    MainMenu::Handlers menuHandlers();
    void setUpValidation();
    void followLists();
    void startObservations();

    void selectAll();
    void customizeToolbar();
    void performHistoryVerb(HistoryVerb verb);
    void triggerToolbarItem(ToolbarItem item);
    void pasteIntoPreviousWindow(PasteboardItemsRead read);
    void followActiveWindow();
    void noteActiveWindow(std::optional<WindowID> window);
    void takePasteTarget();
    void updateTitle();
    void scheduleValidation();
    void windowClosed();

    MainWindowServices m_services;
    // Before the window, whose lists listen to it and ask through it.
    NotificationCenter m_requests;
    // Before the window: its parts read it as long as they live.
    std::unique_ptr<SelectedList> m_selectedList;
    std::unique_ptr<QMainWindow> m_window;
    SidebarViewController* m_sidebar = nullptr;
    TabViewController* m_tabs = nullptr;
    SplitViewController* m_split = nullptr;
    MainToolbar* m_toolbar = nullptr;
    std::unique_ptr<MainMenu> m_menu;
    ActionValidation* m_menuValidation = nullptr;
    QPointer<FolderWindowController> m_folderWindow;
    QPointer<EditorSheet> m_editorSheet;
    std::optional<WindowID> m_pasteTarget;
    // The last window of another program the window manager reported active.
    std::optional<WindowID> m_lastOtherWindow;
    QString m_listTitle;
    qint64 m_itemCount = 0;
    qint64 m_snippetCount = 0;
    QTimer m_validationTimer;
    ObservationToken m_titleObservation;
    ObservationToken m_searchFocusObservation;
};
