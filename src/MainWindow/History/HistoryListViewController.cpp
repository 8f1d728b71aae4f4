#include "MainWindow/History/HistoryListViewController.h"

#include "Actions/HistoryCommands.h"
#include "Core/BackgroundWork.h"
#include "Core/FreedMemory.h"
#include "Core/Logging.h"
#include "Core/NotificationCenter.h"
#include "HistoryRow/HistoryRowDrag.h"
#include "MainWindow/History/HistoryListInteraction.h"
#include "MainWindow/History/HistoryListMenus.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryListPreviewPresenter.h"
#include "MainWindow/History/HistoryListQuery.h"
#include "MainWindow/History/HistoryListRowDelegate.h"
#include "MainWindow/History/HistoryListTargets.h"
#include "MainWindow/History/HistoryRowActions.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/Sidebar/RowType.h"
#include "MainWindow/Sidebar/SelectedList.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryActions.h"
#include "Store/UUIDText.h"
#include "Widgets/ViewExtensions.h"

#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

HistoryListViewController::HistoryListViewController(
    const HistoryListServices& services, const SelectedList& selectedList, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_selectedList(selectedList)
    , m_model(new HistoryListModel(services.database, services.persistence, services.favicons, services.appIcons,
          services.desktopThumbnails, this))
    , m_table(new HistoryTableView(this))
    , m_delegate(new HistoryListRowDelegate(*m_model, this))
    , m_preview(new HistoryListPreviewPresenter(*m_table, *m_model, services))
    , m_targets(std::make_unique<HistoryListTargets>(*m_table, *m_model, services.database))
    , m_performer(services, *m_model, [this] { return window(); })
    , m_menus(new HistoryListMenus(services, *m_table, *m_targets, m_performer,
          HistoryListMenus::Handlers{ .perform = [this](HistoryVerb action) { perform(action); },
              .convertToSnippets = [this](const std::optional<QUuid>& folderID) { convertToSnippets(folderID); } },
          this))
    , m_interaction(std::make_unique<HistoryListInteraction>(services, *this, *m_table, *m_model, *m_targets,
          *m_preview, *m_menus,
          HistoryListInteraction::Handlers{ .perform = [this](HistoryVerb action) { perform(action); },
              .performOn = [this](HistoryVerb action, const QList<QUuid>& targets) { performOn(action, targets); },
              .openOrCopy = [this] { openOrCopy(); } }))
    , m_query(std::make_unique<HistoryListQuery>(services.database, [this] {
        m_appliedListName.clear();
        m_listings.didChange();
    }))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->setAccessibleName(tr("Histories"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(m_delegate);
    m_table->setHandler(m_interaction.get());
    m_rowButtons = new HistoryRowButtonBar(
        *m_table,
        [this](int row) {
            return HistoryRowButtons{ m_model->idAt(row), historyRowActions(m_model->contentTypeAt(row)) };
        },
        [this](const QUuid& history, HistoryVerb verb) { m_interaction->performRowVerb(history, verb); });
    m_delegate->setCoveredFrom([bar = m_rowButtons](int row) { return bar->coveredFrom(row); });
    m_drag = new HistoryRowDrag(
        services.database, services.persistence, [this](int row) { return m_model->idAt(row); }, this);
    m_table->setDragSource(m_drag);
    connectSignals();
    startObservations();
}

HistoryListViewController::~HistoryListViewController()
{
    m_table->setHandler(nullptr);
    m_table->setDragSource(nullptr);
}

void HistoryListViewController::connectSignals()
{
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& selected, const QItemSelection& deselected) {
            // Told with nothing selected or deselected, the selected rows only moved with rows added or removed
            // around them: applyHistoriesSnapshot() decides whether that changes anything.
            if (selected.isEmpty() && deselected.isEmpty()) {
                return;
            }
            m_targets->selectionOrRowsChanged();
            emit selectionChanged();
            if (m_preview->isShown() && !m_preview->wasClosedByCurrentPress()) {
                m_preview->followSelection(m_targets->selectedRow());
            }
        });
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this] { openOrCopy(); });
    if (m_services.requests) {
        connect(m_services.requests, &NotificationCenter::shouldSelectHistory, this,
            &HistoryListViewController::selectHistoryIfPossible);
    }
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &HistoryListViewController::setFocusWindow);

    m_relativeDateTimer.setInterval(relativeDateRefreshInterval);
    connect(
        &m_relativeDateTimer, &QTimer::timeout, this, &HistoryListViewController::updateVisibleRowsForRelativeDates);
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(searchDelay);
    connect(&m_searchTimer, &QTimer::timeout, this,
        [this] { Shared<QString>(mainWindowSearchQueryKey).set(m_searchText); });
}

void HistoryListViewController::startObservations()
{
    m_reloadObservation = observe([this] { reloadHistories(); });
    m_applyObservation = observe([this] {
        m_listings.access();
        const bool visible = Shared<bool>(isMainWindowVisibleKey).get();
        m_query->setReadsNewRows(visible);
        if (visible) {
            applyHistoriesSnapshot();
        } else {
            m_appliedListName.clear(); // a hidden window's rows may be behind; a request waits for it to show
        }
    });
    m_selectedHistoryObservation = observe([this] {
        const auto text = Shared<std::optional<QString>>(selectedHistoryIDKey).get();
        const auto id = text ? UUIDText::parse(*text) : std::nullopt;
        if (id && m_services.requests) {
            selectInMainWindow(*m_services.requests, *id);
        }
    });
}

qint64 HistoryListViewController::itemCount() const
{
    return m_model->rowCount();
}

// MARK: Loading

void HistoryListViewController::reloadHistories()
{
    const std::optional<RowType> selected = m_selectedList.row();
    if (!selected) {
        return; // a folder's identifier not resolved yet
    }
    const RowType& row = *selected;
    if (row.identifier() != m_listName) {
        m_selectAfterRemoval.reset(); // its rows were in the list left
    }
    m_listName = row.identifier();
    m_appliedListName.clear();
    if (m_pendingSelection && m_pendingSelection->list != m_listName) {
        m_pendingSelection.reset(); // the window went on to another list
    }
    if (!row.isHistoryFilter()) {
        // The snippets show: the list does no work for changes to the histories.
        const bool hadRows = !m_query->listed().isEmpty() || m_model->rowCount() > 0;
        m_query->stop();
        m_listedQuery.reset();
        if (hadRows) {
            m_listings.didChange();
        }
        return;
    }
    // A window never shown yet reads nothing: its first showing reads the first rows at once, then every entry.
    if (!m_hasShown && !Shared<bool>(isMainWindowVisibleKey).get()) {
        return;
    }
    m_hasShown = true;
    const HistorySortOrder order = Shared<HistorySortOrder>(historiesSortOrderKey).get();
    const QString searchText = Shared<QString>(mainWindowSearchQueryKey).get();
    // From then on, hidden or shown, the list follows the histories: a copy costs the few entries it adds and
    // trims (applyInsertsAndRemovals), and a window shown again applies what it holds at once, showing the current
    // rows as it appears rather than reading every entry again first. Only its rows wait for the window to show.
    // Only a change of what is listed scrolls to the top, not the window shown again.
    const ListedQuery listed{ m_listName, order, searchText };
    if (m_model->rowCount() > 0 && listed != m_listedQuery) {
        m_table->scrollToTop();
    }
    m_listedQuery = listed;
    m_query->setQuery(row.historyList(), order, HistoryListSearch::make(searchText), m_model->rowCount() > 0);
}

void HistoryListViewController::applyHistoriesSnapshot()
{
    if (!m_query->isLoaded()) {
        return;
    }
    const auto changed = m_query->takeChanged();
    const auto edit = m_query->takeEdit();
    const int rowsBefore = m_model->rowCount();
    // Before the rows come in, so that a copy's row is drawn whole the first time.
    m_model->keepRows(m_query->takeReadRows());
    const auto changes
        = m_model->applyEntries(m_query->listed(), changed ? &*changed : nullptr, edit ? &*edit : nullptr);
    if (!changed) {
        // A whole listing leaves the one before it, and the read of every entry, freed.
        startInBackground(&releaseFreedMemory);
    }
    // A copy that trimmed the oldest history leaves as many rows, none of them changed, and the selected records
    // as they were (removing a selected row changes the selection, which tells so itself): nothing the toolbar
    // and the menus are validated from differs, and every copy would otherwise validate them again.
    const bool sameTargets = changed && changes.inserted == changes.removed && changes.moved == 0
        && !changes.layoutChanged && changes.changed.isEmpty() && m_model->rowCount() == rowsBefore;
    if (!sameTargets) {
        m_targets->selectionOrRowsChanged();
    }
    // A history asked to be selected may be among the rows still to come: the request waits for them.
    m_appliedListName = m_query->isPartial() ? QString() : m_listName;
    emit itemCountChanged(m_query->listedCount());
    if (!sameTargets) {
        emit selectionChanged();
    }
    selectInPlaceOfRemovedRows();
    if (m_pendingSelection && m_pendingSelection->list == m_appliedListName) {
        selectListedHistory(std::exchange(m_pendingSelection, std::nullopt)->id);
    }
}

void HistoryListViewController::selectInPlaceOfRemovedRows()
{
    if (!m_selectAfterRemoval) {
        return;
    }
    const SelectionAfterRemoval& after = *m_selectAfterRemoval;
    if (std::any_of(
            after.removed.begin(), after.removed.end(), [this](const QUuid& id) { return m_model->rowOf(id) >= 0; })) {
        return; // not applied yet
    }
    const bool hasSelection = m_table->selectionModel()->hasSelection();
    if (after.replacement) {
        // An edit's replacement may come in a later listing than the one that took the edited history away (a
        // search lists it once its matches have been read again): until then nothing else is selected, so that no
        // key acts on another history, and a selection the user makes meanwhile ends the wait.
        const int replacement = m_model->rowOf(*after.replacement);
        if (replacement < 0 && !hasSelection) {
            m_selectAfterRemoval->waitsForReplacement = true;
            return;
        }
        const bool userSelected = after.waitsForReplacement && hasSelection;
        m_selectAfterRemoval.reset();
        if (replacement >= 0 && !userSelected) {
            selectRow(replacement);
        }
        return;
    }
    const int row = std::exchange(m_selectAfterRemoval, std::nullopt)->row;
    if (!hasSelection && m_model->rowCount() > 0) {
        selectRow(std::min(row, m_model->rowCount() - 1));
    }
}

void HistoryListViewController::historyReplaced(const QUuid& old, const QUuid& replacement)
{
    const int row = m_model->rowOf(old);
    if (row >= 0) {
        m_selectAfterRemoval = SelectionAfterRemoval{ { old }, row, replacement };
        return;
    }
    // The editor tells once its write on a worker has ended, which may be after the list has shown the change:
    // the new one is listed already, or, when the listing that took the old one away did not bring it in, comes
    // with a later one.
    if (const int replacementRow = m_model->rowOf(replacement); replacementRow >= 0) {
        selectRow(replacementRow);
    } else if (!m_table->selectionModel()->hasSelection()) {
        m_selectAfterRemoval = SelectionAfterRemoval{ { old }, 0, replacement, true };
    }
}

// MARK: Actions

void HistoryListViewController::perform(HistoryVerb action)
{
    switch (action) {
    case HistoryVerb::QuickLook: {
        m_preview->setPreferredEdge(Qt::RightEdge);
        showPreview(m_targets->clickedOrSelectedRow(), Qt::RightEdge);
        return;
    }
    case HistoryVerb::Edit:
        if (const auto history = m_targets->clickedOrSelectedHistory();
            history && hasPlainTextForm(history->contentType)) {
            m_performer.edit(*history);
        }
        return;
    case HistoryVerb::SaveAs:
        // One history's image: the clicked row's, else the selected row's.
        if (const QUuid id = m_model->idAt(m_targets->clickedOrSelectedRow()); !id.isNull()) {
            m_performer.saveAs(id);
        }
        return;
    case HistoryVerb::OpenWith:
        return; // its item only carries the menu of applications
    default:
        break;
    }
    performOn(action, m_targets->targetIDs());
}

// The actions take the targets' ids: whatever they read of the histories is read off the interface thread.
void HistoryListViewController::performOn(HistoryVerb action, const QList<QUuid>& targets)
{
    if (targets.isEmpty()) {
        return;
    }
    switch (action) {
    case HistoryVerb::SaveAs:
        m_performer.saveAs(targets.first());
        break;
    case HistoryVerb::Copy:
        m_performer.copy(targets);
        break;
    case HistoryVerb::Paste:
        m_performer.paste(targets);
        break;
    case HistoryVerb::CopyAsPlainText:
        m_performer.copyAsPlainText(targets);
        break;
    case HistoryVerb::Open:
        m_performer.open(targets);
        break;
    case HistoryVerb::ShowInFinder:
        m_performer.showInFinder(targets);
        break;
    case HistoryVerb::Share: {
        // Below the row the action came from: the menu's or the selection's when it is a target.
        const QUuid anchor = m_model->idAt(m_targets->clickedOrSelectedRow());
        m_menus->showShareMenu(targets, targets.contains(anchor) ? anchor : targets.first());
        break;
    }
    case HistoryVerb::OpenSourceURL:
        m_performer.openSourceURLs(targets);
        break;
    case HistoryVerb::ConvertToSnippet:
        m_performer.convertToSnippets(targets, std::nullopt);
        break;
    case HistoryVerb::Delete:
        if (const int first = m_model->firstRowOf(targets); first >= 0) {
            m_selectAfterRemoval = SelectionAfterRemoval{ targets, first, std::nullopt };
        }
        m_performer.remove(targets);
        break;
    default:
        break;
    }
}

// The texts are copied, then the links and files are opened; both read the histories on a worker.
void HistoryListViewController::openOrCopy()
{
    QList<int> copied;
    QList<int> opened;
    for (const int row : m_targets->targetRows()) {
        const ContentType type = m_model->contentTypeAt(row);
        (type == ContentType::URL || type == ContentType::File ? opened : copied).append(row);
    }
    m_performer.copy(m_targets->idsAtRows(copied));
    m_performer.open(m_targets->idsAtRows(opened));
}

void HistoryListViewController::selectNextRow()
{
    const int row = m_targets->selectedRow();
    if (row < 0) {
        selectFirstRow();
    } else if (row < m_model->rowCount() - 1) {
        selectRow(row + 1);
    }
}

void HistoryListViewController::selectPreviousRow()
{
    const int row = m_targets->selectedRow();
    if (row < 0) {
        selectFirstRow();
    } else if (row >= 1) {
        selectRow(row - 1);
    }
}

void HistoryListViewController::selectFirstRow()
{
    if (m_model->rowCount() > 0) {
        selectRow(0);
    }
}

void HistoryListViewController::selectRow(int row)
{
    selectRowsAndCenter(m_table, { row }, false);
    m_table->selectOnly(m_model->index(row));
}

void HistoryListViewController::convertToSnippets(const std::optional<QUuid>& folderID)
{
    m_performer.convertToSnippets(m_targets->targetIDs(), folderID);
}

void HistoryListViewController::showPreview(int row, Qt::Edge edge)
{
    m_preview->showPreview(row, edge);
}

// MARK: Search, dates, selection

void HistoryListViewController::setSearchText(const QString& text)
{
    m_searchText = text;
    m_searchTimer.start();
}

void HistoryListViewController::clearSearchText()
{
    m_searchText.clear();
    m_searchTimer.stop();
    const Shared<QString> query(mainWindowSearchQueryKey);
    if (!query.get().isEmpty()) {
        query.set(QString());
    }
}

void HistoryListViewController::setFocusWindow(QWindow* window)
{
    if (!window) {
        m_relativeDateTimer.stop();
        return;
    }
    updateVisibleRowsForRelativeDates();
    m_relativeDateTimer.start();
}

void HistoryListViewController::updateVisibleRowsForRelativeDates()
{
    // A selected row keeps its selection: only the dates' text changes. A context menu's row is left as it is
    // while the menu shows.
    if (m_targets->hasMenuTargets() || m_model->rowCount() == 0) {
        return;
    }
    const QRect visible = m_table->viewport()->rect();
    const QModelIndex first = m_table->indexAt(visible.topLeft());
    if (!first.isValid()) {
        return;
    }
    QModelIndex last = m_table->indexAt(QPoint(visible.left(), visible.bottom()));
    const int lastRow = last.isValid() ? last.row() : m_model->rowCount() - 1;
    QList<int> rows;
    for (int row = first.row(); row <= lastRow; ++row) {
        rows.append(row);
    }
    m_model->refreshDates(rows);
}

void HistoryListViewController::selectHistoryIfPossible(const SelectionRequest& request)
{
    if (request.list == m_appliedListName) {
        selectListedHistory(request.id); // not listed (the search hides it, or it is gone): nothing
        return;
    }
    m_pendingSelection = request;
}

bool HistoryListViewController::selectListedHistory(const QUuid& id)
{
    const int row = m_model->rowOf(id);
    if (row < 0) {
        return false;
    }
    selectRow(row);
    qCDebug(lcTrace, "History list selected history %s", qUtf8Printable(UUIDText::lowercase(id)));
    return true;
}

void HistoryListViewController::clearSelection()
{
    m_table->clearSelection();
}
