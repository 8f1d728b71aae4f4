#include "MainWindow/WindowController.h"

#include "Actions/FrontApplicationPaster.h"
#include "Actions/HistoryPaste.h"
#include "Actions/SnippetCommands.h"
#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/DateText.h"
#include "MainWindow/Folder/FolderWindowController.h"
#include "MainWindow/History/HistoryListMenus.h"
#include "MainWindow/History/HistoryListServices.h"
#include "MainWindow/History/HistoryListViewController.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/MainMenu.h"
#include "MainWindow/MainToolbar.h"
#include "MainWindow/MainWindowFrame.h"
#include "MainWindow/RichTextEditor/RichTextEditorWindowController.h"
#include "MainWindow/SearchFieldKeys.h"
#include "MainWindow/Sidebar/RowType.h"
#include "MainWindow/Sidebar/SelectedList.h"
#include "MainWindow/Sidebar/SidebarViewController.h"
#include "MainWindow/Snippets/List/SnippetListViewController.h"
#include "MainWindow/Snippets/List/SnippetTableView.h"
#include "MainWindow/Snippets/SnippetsSplitViewController.h"
#include "MainWindow/SplitViewController.h"
#include "MainWindow/TabViewController.h"
#include "MainWindow/TextEditor/TextEditorWindowController.h"
#include "Preview/PreviewCache.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryActions.h"
#include "Store/RecordQueries.h"
#include "Store/Snippet/Snippet.h"
#include "Store/UUIDText.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/HistorySortOrderMenu.h"
#include "Widgets/LiteralText.h"
#include "Widgets/MenuMadeOnShow.h"
#include "Widgets/MenuPopup.h"
#include "Widgets/ScreenFit.h"
#include "Widgets/SymbolIcon.h"
#include "Widgets/VisibilityFlag.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>

namespace {

constexpr QSize initialWindowSize(900, 600);

std::optional<HistoryVerb> performedVerb(ToolbarItem item)
{
    // Open With and Share open their menus instead.
    return item == ToolbarItem::OpenWith || item == ToolbarItem::Share ? std::nullopt : historyVerb(item);
}

bool isOwnWindow(WindowID window)
{
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->internalWinId() && WindowID(widget->internalWinId()) == window) {
            return true;
        }
    }
    return false;
}

} // namespace

WindowController::WindowController(MainWindowServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_selectedList(std::make_unique<SelectedList>(m_services.list.database))
    , m_window(std::make_unique<QMainWindow>())
{
    // Hidden until shown, before the lists are made: the history list starts reading when the window first shows.
    updateVisibilityFlag(isMainWindowVisibleKey, false);
    setUpWindow();
    m_window->installEventFilter(this);
    followActiveWindow();
}

WindowController::~WindowController()
{
    if (m_window->isVisible()) {
        MainWindowFrame::save(*m_window); // the program quits with the window open
    }
    m_window->removeEventFilter(this);
}

void WindowController::setUpWindow()
{
    m_window->setObjectName(QStringLiteral("MainWindow"));
    MainWindowFrame::restore(*m_window, initialWindowSize);
    ScreenFit::keepOnScreen(*m_window);
    makeContent();
    m_toolbar = new MainToolbar(toolbarHandlers(), m_window.get());
    m_window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    m_toolbar->trackSidebar(m_sidebar);
    m_menu = std::make_unique<MainMenu>(*m_window->menuBar(), menuHandlers(), m_services.applicationItems);
    setUpValidation();
    followLists();
    startObservations();
    historyListViewController()->tableView()->setFocus();
}

HistoryListServices WindowController::historyListServices()
{
    HistoryListServices history = m_services.list;
    history.requests = &m_requests;
    if (m_services.paster) {
        history.canPaste = [this] { return m_pasteTarget.has_value(); };
        history.paste = [this](PasteboardItemsRead read) { pasteIntoPreviousWindow(std::move(read)); };
    }
    if (!history.edit && history.database) {
        history.edit = [this](const History& edited) { edit(edited); };
    }
    return history;
}

void WindowController::makeContent()
{
    auto* historyList = new HistoryListViewController(historyListServices(), *m_selectedList);
    auto* snippets
        = new SnippetsSplitViewController(SnippetListServices{ m_services.list.database, m_services.list.pasteboard,
                                              m_services.list.desktop, &m_requests, m_services.list.untakenCopies },
            *m_selectedList, m_services.list.alert);
    m_tabs = new TabViewController(historyList, snippets, *m_selectedList);
    m_sidebar = new SidebarViewController(SidebarServices{ .database = m_services.list.database,
        .newSnippet = [this] { newSnippet(); },
        .newFolder = [this] { newFolder(); },
        .alert = m_services.list.alert });
    m_sidebar->setSnippetDragSource(snippets->snippetListViewController()->tableView());
    m_split = new SplitViewController(m_sidebar, m_tabs);
    m_window->setCentralWidget(m_split);
}

MainToolbar::Handlers WindowController::toolbarHandlers()
{
    return MainToolbar::Handlers{ .trigger = [this](ToolbarItem item) { triggerToolbarItem(item); },
        .validate = [this](ToolbarItem item) { return validateToolbarItem(item); },
        .fillOpenWithMenu =
            [this](QMenu& holder) {
                if (m_tabs->showsHistoryList()) {
                    historyListViewController()->menus().loadOpenWithMenuForSelection(holder);
                } else {
                    fillMenu(holder, nullptr);
                }
            },
        .fillShareMenu =
            [this](QMenu& holder) {
                if (m_tabs->showsHistoryList()) {
                    historyListViewController()->menus().loadShareMenuForSelection(holder);
                } else {
                    fillMenu(holder, m_tabs->snippetListViewController()->shareMenuForSelection());
                }
            },
        .newSnippet = [this] { newSnippet(); },
        .newFolder = [this] { newFolder(); },
        .searchTextChanged = [this](const QString& text) { historyListViewController()->setSearchText(text); },
        .searchFieldMade =
            [this](QLineEdit& field) {
                new SearchFieldKeys(
                    field, *m_tabs, [this] { return m_menu ? m_menu->keyedRowItems() : QList<QAction*>(); });
            } };
}

MainMenu::Handlers WindowController::menuHandlers()
{
    return MainMenu::Handlers{ .newSnippet = [this] { newSnippet(); },
        .newFolder = [this] { newFolder(); },
        .closeWindow = [this] { hide(); },
        .quit = m_services.quit,
        .selectAll = [this] { selectAll(); },
        .find = [this] { performFindPanelAction(); },
        .customizeToolbar = [this] { customizeToolbar(); },
        .showToolbar = [this](bool shown) { m_toolbar->setVisible(shown); },
        .perform = [this](HistoryVerb verb) { performHistoryVerb(verb); },
        .sortBy = [this](HistorySortOrder order) { updateSortOrder(order); },
        .goTo = [this](const QString& list) { goTo(list); } };
}

// The menus are validated as they open; the toolbar and the keyed items (whose shortcuts work only while they are
// enabled) once the selection, the rows or the tab changed.
void WindowController::setUpValidation()
{
    m_menuValidation = new ActionValidation([this](QAction& action) { return validateMenuItem(action); }, this);
    for (QMenu* menu : m_menu->menus()) {
        m_menuValidation->watchMenu(menu);
    }
    m_menuValidation->addActions(m_menu->keyedActions());
    m_validationTimer.setSingleShot(true);
    m_validationTimer.setInterval(0);
    connect(&m_validationTimer, &QTimer::timeout, this, [this] {
        m_toolbar->validate();
        m_menuValidation->validate();
    });
}

// The title counts what the list shown lists; validation follows both lists' selections.
void WindowController::followLists()
{
    HistoryListViewController* historyList = historyListViewController();
    connect(historyList, &HistoryListViewController::selectionChanged, this, &WindowController::scheduleValidation);
    connect(historyList, &HistoryListViewController::itemCountChanged, this, [this](qint64 count) {
        m_itemCount = count;
        updateTitle();
    });
    SnippetListViewController* snippetList = m_tabs->snippetListViewController();
    connect(snippetList, &SnippetListViewController::selectionChanged, this, &WindowController::scheduleValidation);
    connect(snippetList, &SnippetListViewController::itemCountChanged, this, [this](qint64 count) {
        m_snippetCount = count;
        updateTitle();
    });
    connect(m_tabs, &QStackedWidget::currentChanged, this, [this] {
        updateTitle();
        scheduleValidation();
    });
}

void WindowController::startObservations()
{
    m_titleObservation = observe([this] {
        m_listTitle = m_selectedList->title();
        updateTitle();
    });
    m_searchFocusObservation = observe([this] {
        if (Shared<bool>(searchFieldFocusedKey).get()) {
            if (QLineEdit* field = searchField()) {
                field->setFocus(Qt::ShortcutFocusReason);
                field->selectAll();
            }
        }
    });
}

void WindowController::selectAll()
{
    if (m_tabs->showsHistoryList()) {
        historyListViewController()->tableView()->selectAll();
    }
}

void WindowController::customizeToolbar()
{
    m_menu->showToolbarAction()->setChecked(true); // shows the toolbar, and its item says so
    QMenu* menu = m_toolbar->makeCustomizationMenu().release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    popUpMenu(*menu, m_toolbar->mapToGlobal(m_toolbar->rect().bottomLeft()));
}

HistoryListViewController* WindowController::historyListViewController() const
{
    return m_tabs->historyListViewController();
}

QLineEdit* WindowController::searchField() const
{
    return m_toolbar->searchField();
}

bool WindowController::isVisible() const
{
    return Shared<bool>(isMainWindowVisibleKey).get();
}

void WindowController::show()
{
    if (m_services.workspace && !m_window->isActiveWindow()) {
        // Asked as well: the window manager's latest report may still wait in the event queue.
        noteActiveWindow(m_services.workspace->activeWindow());
        takePasteTarget();
    }
    updateVisibilityFlag(isMainWindowVisibleKey, true);
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    if (!m_window->isVisible() && !m_window->isMaximized() && !m_window->isFullScreen()) {
        // An X11 window manager places a window mapped again as a new one unless the window asks for its place:
        // it is asked for each time, where the window was closed (and onto a screen, should that one be gone).
        MainWindowFrame::restore(*m_window, initialWindowSize);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void WindowController::hide()
{
    m_window->close();
}

void WindowController::toggle()
{
    if (isVisible()) {
        hide();
    } else {
        show();
    }
}

QWidget* WindowController::window() const
{
    return m_window.get();
}

// Paste goes to the window the user left for the main window, also when the program did not bring the main
// window up: every window another program makes active is noted as it happens, since by the time the main
// window is active the window manager no longer tells which one was active before. The main window takes the
// last one when Qt activates it and when the window manager reports it active: a busy moment can hide the way
// out and back from Qt, which then tells of no activation at all.
void WindowController::followActiveWindow()
{
    if (!m_services.workspace) {
        return;
    }
    m_services.workspace->watchActiveWindow(this, [this](std::optional<WindowID> window) { noteActiveWindow(window); });
    noteActiveWindow(m_services.workspace->activeWindow());
}

void WindowController::takePasteTarget()
{
    if (m_lastOtherWindow) {
        m_pasteTarget = m_lastOtherWindow;
    }
}

void WindowController::noteActiveWindow(std::optional<WindowID> window)
{
    if (!window) {
        return;
    }
    if (m_window->internalWinId() && WindowID(m_window->internalWinId()) == *window) {
        takePasteTarget();
    } else if (!isOwnWindow(*window)) {
        m_lastOtherWindow = window;
    }
}

QString WindowController::title() const
{
    const qint64 count = m_tabs->showsHistoryList() ? m_itemCount : m_snippetCount;
    return m_listTitle + QStringLiteral(" — ") + itemCountText(count);
}

void WindowController::updateTitle()
{
    m_window->setWindowTitle(literalWindowTitle(title()));
}

void WindowController::scheduleValidation()
{
    m_validationTimer.start();
}

// MARK: Commands

void WindowController::newSnippet()
{
    if (!m_services.list.database) {
        return;
    }
    // The new snippet is empty, so no search finds it: the search gives way, and the list shows it with its title
    // ready for typing.
    if (QLineEdit* field = searchField()) {
        field->clear();
    }
    historyListViewController()->clearSearchText();
    // The identifier as written, not as resolved (a folder chosen just now may not be yet): the folder is looked
    // up in the insert's own transaction.
    std::optional<QUuid> folderID = UUIDText::parse(Shared<QString>(selectedListKey).get());
    Snippet::Draft draft;
    draft.id = QUuid::createUuid();
    const bool inserted = withErrorReporting([&] {
        m_services.list.database->write([&](Database& db) {
            if (folderID && !fetchFolder(db, *folderID)) {
                folderID.reset(); // no such folder
            }
            draft.folderID = folderID;
            insertDrafts(db, QList<Snippet::Draft>{ draft });
        });
    });
    if (inserted) {
        selectInMainWindow(m_requests, *draft.id, folderID);
    }
}

void WindowController::newFolder()
{
    delete m_folderWindow.data();
    m_folderWindow
        = new FolderWindowController(m_services.list.database, std::nullopt, m_window.get(), m_services.list.alert);
    m_folderWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_folderWindow->open();
}

void WindowController::edit(const History& history)
{
    HistoryEditorServices services{ .database = m_services.list.database,
        .persistence = m_services.list.persistence,
        .favicons = m_services.list.favicons,
        .alert = m_services.list.alert,
        .replaced = [list = QPointer(historyListViewController())](const QUuid& edited, const QUuid& replacement) {
            if (list) {
                list->historyReplaced(edited, replacement);
            }
        } };
    EditorSheet* sheet = nullptr;
    switch (history.contentType) {
    case ContentType::RTF:
        sheet = new RichTextEditorWindowController(std::move(services), history, m_window.get());
        break;
    case ContentType::PlainText:
    case ContentType::URL:
    case ContentType::Color:
        sheet = new TextEditorWindowController(std::move(services), history, m_window.get());
        break;
    case ContentType::Data:
    case ContentType::Image:
    case ContentType::File:
        return;
    }
    delete m_editorSheet.data();
    m_editorSheet = sheet;
    m_editorSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_editorSheet->open();
}

void WindowController::updateSortOrder(HistorySortOrder order)
{
    const Shared<HistorySortOrder> current(historiesSortOrderKey);
    if (current.get() != order) {
        current.set(order);
    }
}

void WindowController::performFindPanelAction()
{
    if (m_toolbar->isVisible()) {
        Shared<bool>(searchFieldFocusedKey).set(true);
    }
}

void WindowController::goTo(const QString& list)
{
    const Shared<QString> selectedList(selectedListKey);
    if (!list.isEmpty() && selectedList.get() != list) {
        selectedList.set(list);
    }
}

void WindowController::performHistoryVerb(HistoryVerb verb)
{
    if (m_tabs->showsHistoryList()) {
        historyListViewController()->perform(verb);
    } else if (verb == HistoryVerb::Copy) {
        m_tabs->snippetListViewController()->copySelection();
    } else if (verb == HistoryVerb::Delete) {
        m_tabs->snippetListViewController()->deleteSelection();
    }
}

void WindowController::triggerToolbarItem(ToolbarItem item)
{
    if (const auto verb = performedVerb(item)) {
        performHistoryVerb(*verb);
    }
}

void WindowController::pasteIntoPreviousWindow(PasteboardItemsRead read)
{
    if (!m_services.paster || !m_services.list.database || !m_pasteTarget) {
        return;
    }
    pasteHistories(*m_services.paster, AccessibilitySource::MainWindow, m_pasteTarget, m_services.list.database,
        m_services.list.pasteboard, std::move(read));
}

// MARK: Validation

bool WindowController::validateMenuItem(QAction& action)
{
    if (MainMenu::isGoToItem(action)) {
        // The go-to items name history filters and snippet lists, never a folder: nothing to read.
        const RowType row = RowType::fromIdentifier(actionIdentifier(action), std::nullopt);
        // In the sidebar the snippet list's "All" stands under its section; beside the history filters' "All" the
        // item says which it is.
        action.setText(literalMenuText(row.kind() == RowType::Kind::Snippets ? tr("All Snippets") : row.title()));
        action.setIcon(symbolIcon(row.symbolName()));
        action.setVisible(true);
        action.setChecked(Shared<QString>(selectedListKey).get() == actionIdentifier(action));
        return true;
    }
    if (sortOrderOfAction(action)) {
        const std::optional<RowType> row = m_selectedList->row();
        if (!row || !row->isHistoryFilter()) {
            return false;
        }
        checkSortOrderAction(action, Shared<HistorySortOrder>(historiesSortOrderKey).get());
        return true;
    }
    if (const auto verb = historyListVerb(actionIdentifier(action))) {
        if (m_tabs->showsHistoryList()) {
            return historyListViewController()->menus().validateAction(action);
        }
        // Copy and Delete act on the selected snippets too.
        const bool snippetsSelected = !m_tabs->snippetListViewController()->selectedSnippets().isEmpty();
        return snippetsSelected && (*verb == HistoryVerb::Copy || *verb == HistoryVerb::Delete);
    }
    return true;
}

bool WindowController::validateToolbarItem(ToolbarItem item)
{
    if (item == ToolbarItem::New || item == ToolbarItem::Search) {
        return true;
    }
    if (m_tabs->showsHistoryList()) {
        return historyListViewController()->menus().validateToolbarItem(item);
    }
    // A snippet list or a folder: the snippet list answers (Copy acts on the snippets shown).
    return m_tabs->snippetListViewController()->validateToolbarItem(item);
}

// MARK: The window

void WindowController::windowClosed()
{
    MainWindowFrame::save(*m_window);
    updateVisibilityFlag(isMainWindowVisibleKey, false);
    PreviewCache::mainWindow().removeAll();
}

// The window manager hides the window when it is minimised and the user may close it at any time,
// so the flag is kept from what the window goes through rather than from our own calls.
bool WindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get()) {
        if (event->type() == QEvent::WindowActivate) {
            takePasteTarget();
        } else if (event->type() == QEvent::Show) {
            updateVisibilityFlag(isMainWindowVisibleKey, true);
        } else if (event->type() == QEvent::Hide) {
            windowClosed();
        }
    }
    return QObject::eventFilter(watched, event);
}
