#pragma once

#include "Actions/ActionAlert.h"
#include "Database/DatabaseObservation.h"
#include "MainWindow/Sidebar/SidebarAction.h"
#include "SharedValues/ObservationToken.h"
#include "Store/Folder/Folder.h"
#include "Store/Sidebar/SidebarCounts.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ActionValidation;
class DatabaseWriter;
class FolderWindowController;
class QAction;
class QMenu;
class QMimeData;
class SidebarModel;
class SidebarNode;
class SidebarOutlineView;

// What the sidebar works with; every function may be empty (then the command does nothing).
struct SidebarServices {
    std::shared_ptr<DatabaseWriter> database;
    // The add buttons of the Snippets and Folders headers.
    std::function<void()> newSnippet = {};
    std::function<void()> newFolder = {};
    // Asks whether to delete the folder and calls `confirmed` if the user agrees; by default a warning sheet
    // with "Delete Folder" and "Cancel".
    std::function<void(QWidget* window, const Folder& folder, std::function<void()> confirmed)> confirmDeleteFolder
        = {};
    // How the folder sheet shows a failed save.
    ActionAlert alert = showActionAlert;
};

// The main window's sidebar: the History section's eight filters, the Snippets section's All and Unsorted, and
// one row per folder, each with its live count. Selecting a row writes its identifier to "selectedList", and
// the row that "selectedList" names is selected whenever the value changes or the folder rows are rebuilt (so
// a selected folder stays selected while snippets come and go); while that row's section is collapsed no row
// is selected, and the row is once the section opens. When it names no row any more (a deleted folder) and
// nothing is selected, "selectedList" becomes the All history filter. Snippets dragged from the
// snippet list (setSnippetDragSource) may be dropped on Unsorted or a folder, which moves them there; a drop
// from anywhere else, or one whose move fails, is refused. A folder row's context menu renames it (the folder
// sheet) or deletes it after confirmation. The counts come from three observed queries. Main thread only.
class SidebarViewController final : public QWidget {
    Q_OBJECT

public:
    explicit SidebarViewController(SidebarServices services, QWidget* parent = nullptr);
    ~SidebarViewController() override;

    SidebarOutlineView* outlineView() const { return m_outline; }
    SidebarModel* model() const { return m_model; }
    QMenu* contextMenu() const { return m_menu; }
    FolderWindowController* folderWindowController() const { return m_folderWindow; }

    // The widget whose drags of snippets the sidebar takes (the snippet list's table).
    void setSnippetDragSource(QWidget* source) { m_snippetDragSource = source; }

    // Drops, by row: only snippets dragged from the snippet list, only on Unsorted or a folder.
    bool canDrop(const QMimeData& mime, const QObject* source, const QModelIndex& row) const;
    bool acceptDrop(const QMimeData& mime, const QObject* source, const QModelIndex& row);

    // The context menu for a row (none: the selected row), at a position of the outline's viewport.
    void showContextMenu(const QModelIndex& clickedRow, const QPoint& position);
    QAction* menuAction(SidebarAction action) const;

    // The two commands, on the row the menu was opened for, else the selected row; only folders take them.
    void renameFolder();
    void deleteFolderConfirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void configureOutline();
    void makeContextMenu();
    void startObservations();
    void restoreExpansion();
    void saveExpansion();
    void restoreSelection();
    void selectionDidChange();
    void itemDidExpand();
    void reloadFolders(const QList<FolderListState>& folders);
    bool validateMenuItem(QAction& action);
    std::optional<Folder> targetFolder() const;
    SidebarNode* selectedNode() const;

    SidebarServices m_services;
    SidebarModel* m_model;
    SidebarOutlineView* m_outline;
    QMenu* m_menu = nullptr;
    ActionValidation* m_menuValidation = nullptr;
    std::optional<QString> m_clickedRow;
    QPointer<QWidget> m_snippetDragSource;
    QPointer<FolderWindowController> m_folderWindow;
    bool m_reloading = false;
    DatabaseObservation m_historyCounts;
    DatabaseObservation m_snippetCounts;
    DatabaseObservation m_folderLists;
    ObservationToken m_selectionObservation;
};
