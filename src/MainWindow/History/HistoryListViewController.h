#pragma once

#include "Core/SelectionRequest.h"
#include "Database/DatabaseObservation.h"
#include "Database/SqlStatement.h"
#include "MainWindow/History/HistoryAction.h"
#include "MainWindow/History/HistoryActionPerformer.h"
#include "MainWindow/History/HistoryListData.h"
#include "MainWindow/History/HistoryListServices.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/ToolbarItem.h"
#include "Settings/HistoryList.h"
#include "Settings/HistorySortOrder.h"
#include "SharedValues/ObservationToken.h"
#include "Store/Folder/Folder.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class ActionValidation;
class HistoryListModel;
class HistoryListPreviewPresenter;
class HistoryListRowDelegate;
class HistoryRowButtonBar;
class QAction;
class QMenu;
class QWindow;

// The main window's history list: the histories of the selected history filter matching the search, in the
// chosen order, however many. It keeps the list's query observed (a new filter, search, order or setting
// replaces it), applies the rows only while the main window is shown (the latest ones when it shows again),
// keeps the relative dates of the rows on screen current while a window of the program is active, selects
// a history on request, and answers the keys, clicks, drags, drops, menus and toolbar items of the list.
// Main thread only.
class HistoryListViewController final : public QWidget, public HistoryTableViewHandler {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds relativeDateRefreshInterval{ 60'000 };
    static constexpr std::chrono::milliseconds searchDelay{ 300 };

    explicit HistoryListViewController(const HistoryListServices& services, QWidget* parent = nullptr);
    ~HistoryListViewController() override;

    HistoryTableView* tableView() const { return m_table; }
    HistoryListModel* model() const { return m_model; }
    HistoryListPreviewPresenter& preview() const { return *m_preview; }
    HistoryRowButtonBar& rowButtons() const { return *m_rowButtons; }
    QMenu* contextMenu() const { return m_contextMenu.get(); }

    // Whether the list's query has delivered since it last changed.
    bool isLoaded() const { return m_loaded; }
    // The number of histories the list shows.
    qint64 itemCount() const;

    // What the actions act on, read whole from the database: the clicked row (of an open context menu)
    // alone when it lies outside the selection, else the selection.
    QList<History> clickedOrSelectedHistories() const;
    // The clicked row's history, else the current selected row's.
    std::optional<History> clickedOrSelectedHistory() const;
    QList<History> selectedHistories() const;
    // The row a context menu is open for; -1 without one.
    int clickedRow() const { return m_clickedRow; }
    void setClickedRow(int row) { m_clickedRow = row; }

    // The actions, on clickedOrSelectedHistories (Save As, Edit and Preview on one history).
    void perform(HistoryAction action);
    // Return and double click.
    void openOrCopy();
    void selectNextRow();
    void selectPreviousRow();
    // Converts into that folder (none: into no folder).
    void convertToSnippets(const std::optional<QUuid>& folderID);
    void showPreview(int row, Qt::Edge edge);

    // Menu validation for the context menu and any other item carrying an action's identifier.
    bool validateAction(QAction& action);
    // Toolbar validation for the items the list answers.
    bool validateToolbarItem(ToolbarItem item);
    // The Open With menu and the share menu for the selected histories; none without.
    std::unique_ptr<QMenu> openWithMenuForSelection();
    std::unique_ptr<QMenu> shareMenuForSelection();

    // The search field's text; written to the shared search text once typing pauses.
    void setSearchText(const QString& text);

    // Re-tells the relative dates of the rows on screen from now, unless a row is selected or clicked.
    void updateVisibleRowsForRelativeDates();
    bool isRefreshingRelativeDates() const { return m_relativeDateTimer.isActive(); }
    // The program's active window changed (none: another program is active). While one is active the dates
    // are refreshed at once and then every minute.
    void setFocusWindow(QWindow* window);

    // Selects the history alone and centres it, when the list the request names shows it. A request that comes
    // before the rows of that list are shown (while they load, or wait for the window to show) is answered by
    // them once they are; switching to another list drops it.
    void selectHistoryIfPossible(const SelectionRequest& request);

    void clearSelection();

signals:
    // The number of listed histories, after each applied change of the rows.
    void itemCountChanged(qint64 count);
    // The selection changed, or the rows under it did.
    void selectionChanged();

private:
    // HistoryTableViewHandler
    bool historyTableKeyPressed(const QKeyEvent& event) override;
    bool historyTableRowActionPressed(int row, const QPoint& viewportPosition) override;
    // The row button of that index acts on its row's history.
    void performRowButton(int row, int button);
    void historyTableClicked(int row, const QPoint& viewportPosition) override;
    QMimeData* historyTableDragData(int row) override;
    bool historyTableAcceptsDrop(const QMimeData& mimeData) override;
    bool historyTableDrop(const QMimeData& mimeData) override;
    void historyTableContextMenu(const QPoint& viewportPosition) override;

    // The action on these histories (Save As: on the first); nothing for none.
    void performOn(HistoryAction action, const QList<History>& targets);
    void reloadHistories();
    void startQueries(const std::optional<HistoryListSearch>& search);
    // (Re)starts the search's query; one that searches the held texts waits for them.
    void startSearchQuery();
    // Every entry, or the changes of a few.
    void entriesArrived(HistoryEntriesUpdate update);
    // Starts observing the held texts, unless it does already.
    void followSearchTexts();
    void stopQueries();
    // The entries of the filter, search and order, applied while the window shows.
    void listEntries();
    // Applies the entries listed now while the window shows.
    void showLatest();
    void applyHistoriesSnapshot();

    QList<int> targetRows() const;
    QList<History> historiesAtRows(const QList<int>& rows) const;
    // The histories at the rows, for deciding what applies (see maximumTargetsReadForValidation).
    QList<History> validationHistories(const QList<int>& rows) const;
    int selectedRow() const;
    // Selects the row alone, makes it current and centres it.
    void selectRow(int row);
    // Selects the history's row when the model has one.
    bool selectListedHistory(const QUuid& id);
    std::unique_ptr<QMenu> makeFolderMenu();

    HistoryListServices m_services;
    HistoryListModel* m_model;
    HistoryTableView* m_table;
    HistoryListRowDelegate* m_delegate;
    HistoryListPreviewPresenter* m_preview;
    HistoryRowButtonBar* m_rowButtons;
    HistoryActionPerformer m_performer;
    std::unique_ptr<QMenu> m_contextMenu;
    ActionValidation* m_menuValidation = nullptr;
    // The menus a validation attached to items (kept while they may show).
    std::unique_ptr<QMenu> m_openWithMenu;
    std::unique_ptr<QMenu> m_shareMenu;
    std::unique_ptr<QMenu> m_folderMenu;

    // Every history's entry, observed while a history filter shows, the start of every history's texts
    // (observed from when the entries first arrive, so that it never delays them) and the ids the search
    // matches.
    DatabaseObservation m_entriesQuery;
    bool m_observingEntries = false;
    bool m_entriesLoaded = false;
    QList<HistoryListEntry> m_entries;
    DatabaseObservation m_searchTextsQuery;
    bool m_observingSearchTexts = false;
    std::shared_ptr<const HistorySearchTexts> m_searchTexts;
    DatabaseObservation m_searchQuery;
    std::optional<HistoryListSearch> m_search;
    std::optional<QSet<QUuid>> m_matches;
    HistoryList m_list = HistoryList::All;
    // The "selectedList" name of the list being listed, and the same once the model shows its latest rows (empty
    // while they load, and while the window is hidden).
    QString m_listName;
    QString m_appliedListName;
    HistorySortOrder m_order = HistorySortOrder::DateCopied;
    DatabaseObservation m_folderQuery;
    QList<Folder> m_folders;
    // The entries listed now; applied to the model while the window shows.
    QList<HistoryListEntry> m_latest;
    // The entries changed since the model was last given the listed ones; none: any may have.
    std::optional<QList<HistoryListEntry>> m_changedSinceApplied;
    bool m_loaded = false;
    std::optional<SelectionRequest> m_pendingSelection;
    int m_clickedRow = -1;
    QTimer m_relativeDateTimer;
    QTimer m_searchTimer;
    QString m_searchText;
    ObservationToken m_reloadObservation;
    ObservationToken m_applyObservation;
    ObservationToken m_selectedHistoryObservation;
};
