#pragma once

#include "Core/SelectionRequest.h"
#include "Database/DatabaseObservation.h"
#include "Database/Request.h"
#include "MainWindow/Snippets/List/SnippetAction.h"
#include "MainWindow/ToolbarItem.h"
#include "SharedValues/ObservationToken.h"
#include "SharedValues/ObservedValue.h"
#include "Store/Folder/Folder.h"
#include "Store/Snippet/Snippet.h"
#include "Widgets/ItemListModel.h"
#include "Widgets/MenuTargets.h"

#include <QWidget>

#include <memory>

class ActionValidation;
class DatabaseWriter;
class Desktop;
class NotificationCenter;
class Pasteboard;
class QAction;
class QMenu;
class SelectedList;
class SnippetTableView;
class UntakenCopies;

// What the snippet list works with; the references must outlive it.
struct SnippetListServices {
    // Null: the list stays empty and no action does anything.
    std::shared_ptr<DatabaseWriter> database;
    Pasteboard& pasteboard;
    Desktop& desktop;
    // The window's channel of selection requests, through which the list is asked to select a snippet. Null:
    // it never is.
    NotificationCenter* requests = nullptr;
    // Copy writes the clipboard once these are taken; null: at once.
    UntakenCopies* untakenCopies = nullptr;
};

// The main window's snippet list: the snippets of the list "selectedList" names (all, the unsorted ones or one
// folder's; none for anything else), narrowed by the window's search text (every word in the title, the text
// or the abbreviation) and newest change first. It follows the database, applying new rows only while the
// window is shown, and keeps the selection on the same snippets. Its selection is published in
// "currentSnippets" for the snippet editor. The context menu copies (rich text kept), duplicates (the copy
// keeps the rich text and gets no abbreviation), moves to a folder or deletes the snippets it targets: the
// right-clicked row alone when it is outside the selection, else the selection, taken as the menu opens and held
// by identity until its item has run, so that rows moving meanwhile (an edit saved by the click moves its snippet
// to the top) leave them as they were. Rows can be dragged onto the sidebar's folders. Main thread only.
class SnippetListViewController final : public QWidget {
    Q_OBJECT

public:
    // The list shown is read from `selectedList`, which must outlive the list.
    SnippetListViewController(
        SnippetListServices services, const SelectedList& selectedList, QWidget* parent = nullptr);
    ~SnippetListViewController() override;

    SnippetTableView* tableView() const { return m_table; }
    ItemListModel<Snippet>* model() const { return m_model.get(); }
    QMenu* contextMenu() const { return m_menu; }
    QAction* menuAction(SnippetAction action) const;

    QList<Snippet> selectedSnippets() const;
    // The snippets the open context menu was opened on, as the list now holds them (those no longer listed are
    // left out); without one, the selected ones.
    QList<Snippet> targetSnippets() const;

    // Opens the context menu for a row (-1: none) at a position of the table's viewport.
    void showContextMenu(int clickedRow, const QPoint& position);

    // The commands, on the target snippets (the toolbar's and the main menu's: on the selected ones).
    void copy();
    void duplicate();
    void moveToFolder(const Folder& folder);
    void deleteContent();

    // What the main window asks of the list.
    void deselectAll();
    bool validateToolbarItem(ToolbarItem item) const;
    void copySelection();
    void deleteSelection();
    std::unique_ptr<QMenu> shareMenuForSelection();

    // Selects the snippet alone and centres it, when the list the request names shows it, and tells the editor.
    // A request the rows shown cannot answer yet (the list is loading, or the snippet was just written) is
    // answered by the next rows of that list, fetched after it; switching to another list drops it.
    void selectSnippetIfPossible(const SelectionRequest& request);

signals:
    // The number of listed snippets, after each new set of rows.
    void itemCountChanged(qint64 count);
    void selectionChanged();
    // A snippet was selected on request (a new snippet, a link), so that its editor can take the typing.
    void snippetSelectedOnRequest();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void configureTableView();
    void makeContextMenu();
    void reloadSnippets();
    // (Re)starts the query of the list being shown.
    void fetchSnippets();
    void applySnippetsSnapshot();
    // How a snippet is selected: alone and centred, the editor told (a request), or only selected (a duplicate).
    enum class SelectionStyle { Reveal, SelectOnly };
    void selectWhenListed(const SelectionRequest& request, SelectionStyle style);
    bool selectListedSnippet(const QUuid& id, SelectionStyle style);
    void selectInPlaceOfRemovedRows();
    void publishSelection();
    bool validateMenuItem(QAction& action);
    void rebuildMoveToMenu();
    QList<Snippet> snippetsOfRows(const QList<int>& rows) const;
    void copySnippets(const QList<Snippet>& snippets);
    void deleteSnippets(const QList<Snippet>& snippets);

    SnippetListServices m_services;
    const SelectedList& m_selectedList;
    std::unique_ptr<ItemListModel<Snippet>> m_model;
    SnippetTableView* m_table;
    QMenu* m_menu = nullptr;
    QMenu* m_moveToMenu = nullptr;
    ActionValidation* m_menuValidation = nullptr;
    MenuTargets<QUuid> m_menuTargets;
    // The "selectedList" name of the list being shown and its query (none: it lists no snippets).
    QString m_listName;
    std::optional<Request> m_request;
    ObservedValue<std::optional<QList<Snippet>>> m_fetched;
    // The names of the lists whose rows were fetched last and are in the model.
    QString m_fetchedListName;
    QString m_appliedListName;
    struct PendingSelection {
        SelectionRequest request;
        SelectionStyle style;
    };
    std::optional<PendingSelection> m_pendingSelection;
    // Deleted snippets still listed, and the row the first of them was on: once they are gone and the selection
    // went with them, that row (or the new last one) is selected, so that keys go on acting on the list.
    struct SelectionAfterRemoval {
        QList<QUuid> removed;
        int row = 0;
    };
    std::optional<SelectionAfterRemoval> m_selectAfterRemoval;
    QList<Folder> m_folders;
    DatabaseObservation m_snippetQuery;
    DatabaseObservation m_folderQuery;
    ObservationToken m_reloadObservation;
    ObservationToken m_applyObservation;
    ObservationToken m_selectedSnippetObservation;
};
