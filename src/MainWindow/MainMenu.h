#pragma once

#include "MainWindow/History/HistoryListVerbs.h"
#include "Settings/HistorySortOrder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

// The main window's menu bar (X11 has no application menu of its own): File, Edit, View, History, Go and
// Help, with the usual Ctrl key equivalents. The history items carry their action's identifier, the sort
// items theirs, the Go items the identifier of the list they show; the main window validates them all. The
// application's own items (settings, update check, the maker's links) are placed as they are: the
// application enables, shows and hides them. Main thread only.
class MainMenu final {
public:
    struct Handlers {
        std::function<void()> newSnippet = {};
        std::function<void()> newFolder = {};
        std::function<void()> closeWindow = {};
        std::function<void()> quit = {};
        std::function<void()> selectAll = {};
        std::function<void()> find = {};
        std::function<void()> customizeToolbar = {};
        std::function<void(bool shown)> showToolbar = {};
        std::function<void(HistoryVerb)> perform = {};
        std::function<void(HistorySortOrder)> sortBy = {};
        std::function<void(const QString& list)> goTo = {};
    };

    // The application's items, owned by the application and kept by it for the whole process. Null ones
    // are left out.
    struct ApplicationItems {
        QAction* settings = nullptr; // File menu, Ctrl+, given to it when it has no key
        QAction* checkForUpdates = nullptr; // Help menu
        QList<QAction*> makerLinks = {}; // Help menu, in order
    };

    // The lists of the Go menu's nine items, in order (Ctrl+1 to Ctrl+9): the eight history filters, then all
    // snippets.
    static QStringList goToLists();
    static QString allSnippetsList();

    MainMenu(QMenuBar& bar, Handlers handlers, const ApplicationItems& applicationItems);

    QList<QMenu*> menus() const { return m_menus; }
    // The items with a key, validated whenever what they act on changes so that their keys follow.
    QList<QAction*> keyedActions() const { return m_keyedActions; }
    // The keyed items that act on the selected rows (Copy, Edit…, Quick Look…).
    QList<QAction*> keyedRowItems() const;
    QAction* showToolbarAction() const { return m_showToolbar; }

    // What kind of item an action is.
    static bool isGoToItem(const QAction& action);

private:
    QMenu* addMenu(QMenuBar& bar, const QString& title);
    QAction* addItem(QMenu& menu, const QString& title, const QKeySequence& keys, std::function<void()> triggered);
    QAction* addHistoryItem(QMenu& menu, HistoryVerb verb, const QKeySequence& keys);
    void buildFileMenu(QMenuBar& bar, QAction* settings);
    void buildEditMenu(QMenuBar& bar);
    void buildViewMenu(QMenuBar& bar);
    void buildHistoryMenu(QMenuBar& bar);
    void buildGoMenu(QMenuBar& bar);
    void buildHelpMenu(QMenuBar& bar, const ApplicationItems& applicationItems);

    Handlers m_handlers;
    QList<QMenu*> m_menus;
    QList<QAction*> m_keyedActions;
    QAction* m_showToolbar = nullptr;
};
