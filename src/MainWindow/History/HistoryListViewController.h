#pragma once

#include "Core/SelectionRequest.h"
#include "MainWindow/History/HistoryActionPerformer.h"
#include "MainWindow/History/HistoryListServices.h"
#include "MainWindow/History/HistoryListVerbs.h"
#include "Settings/HistorySortOrder.h"
#include "SharedValues/ObservationRegistrar.h"
#include "SharedValues/ObservationToken.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class HistoryListInteraction;
class HistoryListMenus;
class HistoryListModel;
class HistoryListPreviewPresenter;
class HistoryListQuery;
class HistoryListRowDelegate;
class HistoryListTargets;
class HistoryRowButtonBar;
class HistoryRowDrag;
class HistoryTableView;
class QWindow;
class SelectedList;

// The main window's history list: the histories of the selected history filter matching the search, in the
// chosen order, however many. It composes the list's parts: what is listed (HistoryListQuery), the histories
// actions act on (HistoryListTargets), the menus and their validation (HistoryListMenus) and the answers to
// keys, clicks and drags (HistoryListInteraction). It itself runs the query again when the filter, search,
// order or text-recognition setting changes, applies the listed rows only while the main window is shown (the
// latest ones when it shows again, where the user left the list), performs the actions, keeps the relative
// dates of the rows on screen current while a window of the program is active, and selects a history on
// request. Main thread only.
class HistoryListViewController final : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds relativeDateRefreshInterval{ 60'000 };
    static constexpr std::chrono::milliseconds searchDelay{ 300 };

    // The list shown is read from `selectedList`, which must outlive the list.
    HistoryListViewController(
        const HistoryListServices& services, const SelectedList& selectedList, QWidget* parent = nullptr);
    ~HistoryListViewController() override;

    HistoryTableView* tableView() const { return m_table; }
    HistoryListModel* model() const { return m_model; }
    HistoryListPreviewPresenter& preview() const { return *m_preview; }
    HistoryRowButtonBar& rowButtons() const { return *m_rowButtons; }
    HistoryListTargets& targets() const { return *m_targets; }
    HistoryListMenus& menus() const { return *m_menus; }
    HistoryListInteraction& interaction() const { return *m_interaction; }
    // What the list lists, followed also while the window is hidden, when it is not applied to the rows.
    const HistoryListQuery& query() const { return *m_query; }

    // The number of histories the list shows.
    qint64 itemCount() const;

    // The actions, on the clicked or selected histories (Save As, Edit and Preview on one history). What an
    // action reads of the histories is read off the interface thread: its effect follows when that is done.
    void perform(HistoryVerb action);
    // Return and double click.
    void openOrCopy();
    // Move the selection one row down or up, from the row the user goes on from (a later Shift+arrow extends
    // from the row selected here); with none selected, the first row is selected.
    void selectNextRow();
    void selectPreviousRow();
    // Converts into that folder (none: into no folder).
    void convertToSnippets(const std::optional<QUuid>& folderID);
    void showPreview(int row, Qt::Edge edge);

    // The search field's text; written to the shared search text once typing pauses.
    void setSearchText(const QString& text);
    // Empties the shared search text at once, dropping a search still waiting for the typing to pause.
    void clearSearchText();

    // Re-tells the relative dates of the rows on screen from now, whatever the selection, unless a context menu is
    // open on a row.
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

    // An edit replaced the history by a new one: once the list shows the new one (also when it did before
    // being told), it is selected in its place.
    void historyReplaced(const QUuid& old, const QUuid& replacement);

signals:
    // The number of listed histories, after each applied change of the rows.
    void itemCountChanged(qint64 count);
    // The selection changed, or the rows under it did.
    void selectionChanged();

private:
    void connectSignals();
    void startObservations();
    // The action on these histories (Save As: on the first); nothing for none.
    void performOn(HistoryVerb action, const QList<QUuid>& targets);
    // Runs the query of the selected list, search, order and setting; it reads nothing else, so showing or
    // hiding the window leaves the list where it is.
    void reloadHistories();
    // The listed entries go to the model while the window shows.
    void applyHistoriesSnapshot();

    // Selects the row alone, makes it current and centres it.
    void selectRow(int row);
    void selectFirstRow();
    // Selects the history's row when the model has one.
    bool selectListedHistory(const QUuid& id);
    // Once the rows named by selectAfterRemoval have left the list, selects what took their place.
    void selectInPlaceOfRemovedRows();

    HistoryListServices m_services;
    const SelectedList& m_selectedList;
    HistoryListModel* m_model;
    HistoryTableView* m_table;
    HistoryListRowDelegate* m_delegate;
    HistoryListPreviewPresenter* m_preview;
    std::unique_ptr<HistoryListTargets> m_targets;
    HistoryActionPerformer m_performer;
    HistoryListMenus* m_menus;
    std::unique_ptr<HistoryListInteraction> m_interaction;
    HistoryRowButtonBar* m_rowButtons;
    HistoryRowDrag* m_drag;
    std::unique_ptr<HistoryListQuery> m_query;
    // Told of every listing of the query, so that the applying observation follows them (and only it).
    ObservationRegistrar m_listings;

    // The "selectedList" name of the list being listed, and the same once the model shows its latest rows (empty
    // while they load, and while the window is hidden).
    QString m_listName;
    // What the rows listed last were asked for.
    struct ListedQuery {
        QString list;
        HistorySortOrder order = HistorySortOrder::DateCopied;
        QString search;

        bool operator==(const ListedQuery&) const = default;
    };
    std::optional<ListedQuery> m_listedQuery;
    // Whether the window has shown: until then the list reads nothing.
    bool m_hasShown = false;
    QString m_appliedListName;
    std::optional<SelectionRequest> m_pendingSelection;
    // Histories on their way out of the list (deleted, or replaced by an edit). When they are gone and the
    // selection went with them, the row that took the first one's place is selected (the replacement, when
    // there is one, once it is listed), so that keys go on acting on the list.
    struct SelectionAfterRemoval {
        QList<QUuid> removed;
        int row = 0;
        std::optional<QUuid> replacement;
        // The removed ones are gone and the replacement is not listed yet.
        bool waitsForReplacement = false;
    };
    std::optional<SelectionAfterRemoval> m_selectAfterRemoval;
    QTimer m_relativeDateTimer;
    QTimer m_searchTimer;
    QString m_searchText;
    ObservationToken m_reloadObservation;
    ObservationToken m_applyObservation;
    ObservationToken m_selectedHistoryObservation;
};
