/*
 * Builds the File, Edit, View, History, Go and Help menus in that order. Each item goes through
 * addItem, which connects its trigger to a handler and records every item that has a key. History
 * items also carry their verb, identifier and icon, so keyedRowItems and the main window's
 * validation can find them. Go items carry a property that isGoToItem reads, and get Ctrl+1 onward
 * by position. The application's own actions are added as given rather than through addItem.
 */
#include "MainWindow/MainMenu.h"

#include "MainWindow/Sidebar/RowType.h"
#include "Settings/HistoryList.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/HistorySortOrderMenu.h"
#include "Widgets/SymbolIcon.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

// Marks the Go items. An action without this property reads as false.
constexpr char goToProperty[] = "goToList";

// Uses the "MainMenu" translation context for every title in this file.
QString tr(const char* text)
{
    return QCoreApplication::translate("MainMenu", text);
}

} // namespace

// The order sets the keys: list i gets Ctrl+(1+i), so these nine take Ctrl+1 to Ctrl+9. A tenth
// list would go past Key_9.
QStringList MainMenu::goToLists()
{
    return { rawValue(HistoryList::All), rawValue(HistoryList::PlainText), rawValue(HistoryList::RichText),
        rawValue(HistoryList::Link), rawValue(HistoryList::File), rawValue(HistoryList::Image),
        rawValue(HistoryList::Color), rawValue(HistoryList::Data), allSnippetsList() };
}

// Also compared in buildGoMenu to place the separator before the snippets item.
QString MainMenu::allSnippetsList()
{
    return RowType::snippets(RowType::SnippetList::All).identifier();
}

MainMenu::MainMenu(QMenuBar& bar, Handlers handlers, const ApplicationItems& applicationItems)
    : m_handlers(std::move(handlers))
{
    buildFileMenu(bar, applicationItems.settings);
    buildEditMenu(bar);
    buildViewMenu(bar);
    buildHistoryMenu(bar);
    buildGoMenu(bar);
    buildHelpMenu(bar, applicationItems);
}

// Only keyed items are considered, so history items without a key, such as Open With or Share,
// never appear here.
QList<QAction*> MainMenu::keyedRowItems() const
{
    QList<QAction*> items;
    for (QAction* action : m_keyedActions) {
        if (historyVerbOf(*action)) {
            items.append(action);
        }
    }
    return items;
}

bool MainMenu::isGoToItem(const QAction& action)
{
    return action.property(goToProperty).toBool();
}

QMenu* MainMenu::addMenu(QMenuBar& bar, const QString& title)
{
    QMenu* menu = bar.addMenu(title);
    m_menus.append(menu);
    return menu;
}

// Only a non-empty key sequence puts the item among the keyed actions. The connection's context is
// the menu, so it ends with the menu. An empty handler leaves the item doing nothing when
// triggered.
QAction* MainMenu::addItem(QMenu& menu, const QString& title, const QKeySequence& keys, std::function<void()> triggered)
{
    QAction* action = menu.addAction(title);
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
        m_keyedActions.append(action);
    }
    QObject::connect(action, &QAction::triggered, &menu, [triggered = std::move(triggered)] {
        if (triggered) {
            triggered();
        }
    });
    return action;
}

QAction* MainMenu::addHistoryItem(QMenu& menu, HistoryVerb verb, const QKeySequence& keys)
{
    // Each history item holds its own copy of the perform handler together with its verb.
    QAction* action
        = addItem(menu, historyVerbTitle(verb), keys, [perform = m_handlers.perform, verb] { perform(verb); });
    action->setIcon(symbolIcon(historyVerbSymbol(verb)));
    setActionIdentifier(*action, historyListIdentifier(verb));
    setHistoryVerb(*action, verb);
    return action;
}

void MainMenu::buildFileMenu(QMenuBar& bar, QAction* settings)
{
    QMenu* menu = addMenu(bar, tr("&File"));
    // Ctrl+N makes a snippet wherever the window's focus is, the lists included: Up and Down move in them. Held,
    // it makes one.
    QAction* newSnippet = addItem(*menu, tr("New Snippet"), QKeySequence(Qt::CTRL | Qt::Key_N), m_handlers.newSnippet);
    newSnippet->setIcon(symbolIcon(QStringLiteral("custom.append.page.badge.plus")));
    newSnippet->setAutoRepeat(false);
    addItem(*menu, tr("New Folder"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), m_handlers.newFolder)
        ->setIcon(symbolIcon(QStringLiteral("folder.badge.plus")));
    menu->addSeparator();
    addItem(*menu, tr("Close Window"), QKeySequence(Qt::CTRL | Qt::Key_W), m_handlers.closeWindow);
    menu->addSeparator();
    // A null settings item is left out together with its separator. Ctrl+, is given only when it
    // has no key, so a key the application assigned is kept.
    if (settings) {
        if (settings->shortcut().isEmpty()) {
            settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
        }
        // Added as it is rather than through addItem, so it never joins the keyed actions, even
        // when it has a key.
        menu->addAction(settings);
        menu->addSeparator();
    }
    addItem(*menu, tr("Quit Quorvane"), QKeySequence(Qt::CTRL | Qt::Key_Q), m_handlers.quit);
}

void MainMenu::buildEditMenu(QMenuBar& bar)
{
    QMenu* menu = addMenu(bar, tr("&Edit"));
    // Uses the platform's standard Copy keys.
    addHistoryItem(*menu, HistoryVerb::Copy, QKeySequence::Copy);
    addHistoryItem(*menu, HistoryVerb::CopyAsPlainText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // Held, the key deletes once, wherever the window's focus is: each repeat would delete the row selected next.
    addHistoryItem(*menu, HistoryVerb::Delete, QKeySequence::Delete)->setAutoRepeat(false);
    menu->addSeparator();
    addItem(*menu, tr("Select All"), QKeySequence::SelectAll, m_handlers.selectAll);
    menu->addSeparator();
    addItem(*menu, tr("Find"), QKeySequence::Find, m_handlers.find)
        ->setIcon(symbolIcon(QStringLiteral("magnifyingglass")));
}

void MainMenu::buildViewMenu(QMenuBar& bar)
{
    QMenu* menu = addMenu(bar, tr("&View"));
    // The submenu is recorded in the menu list as well, although it does not sit on the bar
    // itself.
    QMenu* sortMenu = menu->addMenu(tr("&Sort By"));
    m_menus.append(sortMenu);
    const QList<QAction*> orders
        = addSortOrderActions(*sortMenu, [sortBy = m_handlers.sortBy](HistorySortOrder order) { sortBy(order); });
    // Letters to reach them from the keyboard: Alt+V, S, then C or R.
    orders.value(0)->setText(tr("Date &Copied"));
    orders.value(1)->setText(tr("Date C&reated"));
    menu->addSeparator();
    // This item has no key and no trigger handler; it acts only through the toggled connection
    // below.
    m_showToolbar = addItem(*menu, tr("Show Toolbar"), QKeySequence(), {});
    m_showToolbar->setCheckable(true);
    // Checked before the connection exists, so building the menu does not call the showToolbar
    // handler.
    m_showToolbar->setChecked(true);
    // toggled also fires when the check is set from code, so syncing the check mark calls the
    // handler too.
    QObject::connect(
        m_showToolbar, &QAction::toggled, menu, [show = m_handlers.showToolbar](bool shown) { show(shown); });
    addItem(*menu, tr("Customize Toolbar…"), QKeySequence(), m_handlers.customizeToolbar);
}

void MainMenu::buildHistoryMenu(QMenuBar& bar)
{
    QMenu* menu = addMenu(bar, tr("&History"));
    addHistoryItem(*menu, HistoryVerb::Paste, QKeySequence(Qt::CTRL | Qt::Key_Return));
    addHistoryItem(*menu, HistoryVerb::Open, QKeySequence::Open);
    // An item without a key is reached only through the menu and is not among the keyed actions.
    addHistoryItem(*menu, HistoryVerb::OpenWith, QKeySequence());
    addHistoryItem(*menu, HistoryVerb::ShowInFinder, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    addHistoryItem(*menu, HistoryVerb::QuickLook, QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Spelled out: the platform's standard Save As keys are empty outside GNOME and KDE.
    addHistoryItem(*menu, HistoryVerb::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    addHistoryItem(*menu, HistoryVerb::Edit, QKeySequence(Qt::CTRL | Qt::Key_E));
    addHistoryItem(*menu, HistoryVerb::Share, QKeySequence());
    menu->addSeparator();
    addHistoryItem(*menu, HistoryVerb::OpenSourceURL, QKeySequence());
    addHistoryItem(*menu, HistoryVerb::ConvertToSnippet, QKeySequence());
}

void MainMenu::buildGoMenu(QMenuBar& bar)
{
    QMenu* menu = addMenu(bar, tr("&Go"));
    const QStringList lists = goToLists();
    // For example, the ninth list, all snippets, is at i = 8, which gives Ctrl+9, with a separator
    // placed just before it.
    for (int i = 0; i < lists.size(); ++i) {
        if (lists[i] == allSnippetsList()) {
            menu->addSeparator(); // after the history filters
        }
        // Titled and given their icons by validation, after the list they show.
        QAction* action = addItem(*menu, lists[i], QKeySequence(Qt::CTRL | (Qt::Key_1 + i)),
            [goTo = m_handlers.goTo, list = lists[i]] { goTo(list); });
        // The initial title is the raw list identifier until validation renames the item.
        action->setCheckable(true);
        action->setProperty(goToProperty, true);
        setActionIdentifier(*action, lists[i]);
    }
}

void MainMenu::buildHelpMenu(QMenuBar& bar, const ApplicationItems& applicationItems)
{
    QMenu* menu = addMenu(bar, tr("Hel&p"));
    // A null update item leaves out both the item and its separator.
    if (applicationItems.checkForUpdates) {
        menu->addAction(applicationItems.checkForUpdates);
        menu->addSeparator();
    }
    // The links are added in the given order; an empty list adds nothing.
    menu->addActions(applicationItems.makerLinks);
}
