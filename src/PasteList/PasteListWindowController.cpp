#include "PasteList/PasteListWindowController.h"

#include "Core/BackgroundWork.h"
#include "Core/Logging.h"
#include "Database/DatabaseQueue.h"
#include "Database/DatabaseWriter.h"
#include "Database/Migrator.h"
#include "PasteList/PasteItemDelegate.h"
#include "PasteList/PasteListActions.h"
#include "PasteList/PasteListContents.h"
#include "PasteList/PasteListKeyboard.h"
#include "PasteList/PasteListPanel.h"
#include "PasteList/PasteListPasting.h"
#include "PasteList/PasteListPreview.h"
#include "PasteList/PasteListView.h"
#include "PasteList/PasteRowLayout.h"
#include "Platform/Workspace/Workspace.h"
#include "Preview/PreviewCache.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryCount.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreSchema.h"
#include "Widgets/HistorySortOrderMenu.h"
#include "Widgets/ScreenFit.h"
#include "Widgets/SymbolIcon.h"
#include "Widgets/VisibilityFlag.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace {

// A migrated database with nothing in it, for a list whose program could not open its own.
std::shared_ptr<DatabaseWriter> emptyDatabase()
{
    auto database = DatabaseQueue::openSharedMemory(QStringLiteral("pasteListWithoutDatabase"));
    StoreSchema::migrator().migrate(*database);
    return database;
}

// Whether `window` is one of the panel's own (an alert shown over it).
bool belongsTo(const QWidget* window, const QWidget* panel)
{
    for (const QWidget* widget = window; widget; widget = widget->parentWidget()) {
        if (widget == panel) {
            return true;
        }
    }
    return false;
}

} // namespace

PasteListWindowController::PasteListWindowController(PasteListServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_database(m_services.database ? m_services.database : emptyDatabase())
{
    m_services.artwork.database = m_database;
    m_searchCommit.setSingleShot(true);
    m_searchCommit.setInterval(searchDelayMilliseconds);
    connect(&m_searchCommit, &QTimer::timeout, this, &PasteListWindowController::commitSearch);
}

PasteListWindowController::~PasteListWindowController()
{
    m_visibilityObservation.release();
    m_refreshObservation.release();
    m_filterObservation.release();
    m_historyCountObservation.cancel();
    if (m_panel) {
        m_panel->listView()->setMouseSelectionDelegate(nullptr);
    }
}

bool PasteListWindowController::isVisible() const
{
    return Shared<bool>(isPasteListVisibleKey).get();
}

QWidget* PasteListWindowController::window() const
{
    return m_panel.get();
}

void PasteListWindowController::toggle()
{
    if (!isWindowLoaded()) {
        showPanel();
    } else {
        Shared<bool>(isPasteListVisibleKey).toggle();
    }
}

void PasteListWindowController::showPanel()
{
    // Showing sets the visibility flag, which asks for showPanel() again.
    if (m_showing) {
        return;
    }
    const QScopedValueRollback showing(m_showing, true);
    if (!m_panel) {
        loadWindow();
    }
    if (!m_panel->searchField()->text().isEmpty()) {
        clearSearch();
    }
    m_isWindowShown = true;
    m_state = PasteListState();
    const Listing listing{ QString(), Shared<PasteListFilterType>(selectedPasteListFilterTypeKey).get(),
        Shared<HistorySortOrder>(historiesSortOrderKey).get() };
    refresh(listing, Selection::FirstRow);
    place();
    m_pointerAtShow = QCursor::pos();
    m_pointerMoved = false;
    m_panel->showAndActivate();
    m_panel->listView()->setFocus();
    updateVisibilityFlag(isPasteListVisibleKey, true);
}

void PasteListWindowController::hidePanel()
{
    if (!m_panel) {
        return;
    }
    const PanelClosing closing = std::exchange(m_closing, PanelClosing::ReturnFocus);
    const bool wasActive = m_panel->isActiveWindow();
    m_isWindowShown = false;
    if (m_panel->isVisible()) {
        m_lastPosition = m_panel->pos();
        m_panel->hide();
        PreviewCache::pasteList().removeAll();
    }
    m_searchCommit.stop();
    m_panel->searchField()->clear();
    if (!Shared<QString>(pasteListQueryKey).get().isEmpty()) {
        Shared<QString>(pasteListQueryKey).set(QString());
    }
    const auto previous = m_panel->previousWindow();
    if (closing == PanelClosing::ReturnFocus && wasActive && previous) {
        m_services.workspace.activateWindow(*previous);
    }
}

void PasteListWindowController::close(PanelClosing closing)
{
    m_closing = closing;
    Shared<bool>(isPasteListVisibleKey).set(false);
}

// Another window took the keyboard: the list goes away, as a menu would. An alert the panel shows is part of
// it and keeps it.
void PasteListWindowController::panelDeactivated()
{
    const QWidget* active = QApplication::activeWindow();
    if (active && active != m_panel.get() && belongsTo(active, m_panel.get())) {
        return;
    }
    if (m_panel->isVisible()) {
        close(PanelClosing::LeaveFocus);
    }
    m_isWindowShown = false;
}

void PasteListWindowController::loadWindow()
{
    m_panel = std::make_unique<PasteListPanel>(m_services.workspace);
    m_model = std::make_unique<PasteListModel>(m_services.artwork, m_services.appIcon);
    m_delegate = std::make_unique<PasteItemDelegate>(*m_model);
    PasteListView* view = m_panel->listView();
    view->setModel(m_model.get());
    view->setItemDelegate(m_delegate.get());
    view->setMouseSelectionDelegate(this);
    connect(view, &PasteListView::rowWidthChanged, this, [this, view](int width) {
        m_model->setContentWidth(PasteRowLayout::contentWidth(width));
        view->relayoutRows();
    });
    connect(m_panel->searchField(), &QLineEdit::textEdited, &m_searchCommit, qOverload<>(&QTimer::start));
    connect(m_panel.get(), &KeyPanel::deactivated, this, &PasteListWindowController::panelDeactivated);
    // Closed by other means than the flag (the window manager's close): the flag follows.
    connect(m_panel.get(), &KeyPanel::hidden, this, [this] {
        if (isVisible()) {
            close(PanelClosing::LeaveFocus);
        }
    });
    m_panel->ensurePolished();
    m_panel->layout()->activate();
    m_model->setContentWidth(PasteRowLayout::contentWidth(view->viewport()->width()));
    makeParts();
    makeFilterMenu();
    startObservations();
}

void PasteListWindowController::makeParts()
{
    m_context = std::make_unique<PasteListContext>(PasteListContext{ .panel = *m_panel,
        .model = *m_model,
        .database = m_database,
        .services = m_services,
        .paster = m_services.paster,
        .state = m_state,
        .close = [this](PanelClosing closing) { close(closing); } });
    m_pasting = std::make_unique<PasteListPasting>(*m_context);
    m_preview = std::make_unique<PasteListPreview>(*m_context);
    m_actions = std::make_unique<PasteListActions>(
        *m_context, *m_pasting, [this](int row) { return m_preview->toggle(row); });
    PasteListView* view = m_panel->listView();
    m_keys = std::make_unique<PasteListKeyboard>(*m_context, *m_pasting, *m_preview, *m_actions,
        PasteListKeyboard::Commands{
            .clearSearch = [this] { clearSearch(); }, .switchFilter = [this] { switchFilterType(); } });
    view->setKeyHandler([this](QKeyEvent& event) { return m_keys->handleListKey(event); });
    m_panel->setSearchFieldKeyHandler([this](QKeyEvent& event) { return m_keys->handleSearchFieldKey(event); });
    connect(view, &PasteListView::contextMenuRequested, m_actions.get(), &PasteListActions::popUp);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, m_preview.get(),
        &PasteListPreview::selectionChanged);
}

void PasteListWindowController::makeFilterMenu()
{
    m_filterMenu = std::make_unique<QMenu>();
    for (const PasteListFilterType filter : allPasteListFilterTypes) {
        QAction* item = m_filterMenu->addAction(title(filter));
        item->setCheckable(true);
        item->setData(static_cast<int>(filter));
        connect(item, &QAction::triggered, this, [this, filter] { changeFilterType(filter); });
    }
    m_filterMenu->addSeparator();
    addSortOrderActions(*m_filterMenu, [this](HistorySortOrder order) { updateSortOrder(order); });
    m_panel->filterButton()->setMenu(m_filterMenu.get());
}

void PasteListWindowController::startObservations()
{
    m_historyCountObservation
        = m_database->observe<qint64>([](Database& db) { return HistoryCount::fetch(db).value_or(0); },
            [this](qint64 count) { m_historyCount.set(count); });

    // The filter button shows the current filter; its menu checks it and the sort order.
    m_filterObservation = observe([this] {
        const auto filter = Shared<PasteListFilterType>(selectedPasteListFilterTypeKey).get();
        const auto order = Shared<HistorySortOrder>(historiesSortOrderKey).get();
        QToolButton* button = m_panel->filterButton();
        button->setIcon(symbolIcon(symbolName(filter)));
        button->setToolTip(title(filter));
        button->setAccessibleDescription(title(filter));
        for (QAction* item : m_filterMenu->actions()) {
            if (item->isCheckable() && !sortOrderOfAction(*item)) {
                item->setChecked(item->data().toInt() == static_cast<int>(filter));
            } else if (sortOrderOfAction(*item)) {
                checkSortOrderAction(*item, order);
            }
        }
    });

    // Everything the fetch reads makes it run again while the panel is shown.
    m_refreshObservation = observe([this] {
        m_historyCount.get();
        const Listing listing{ Shared<QString>(pasteListQueryKey).get(),
            Shared<PasteListFilterType>(selectedPasteListFilterTypeKey).get(),
            Shared<HistorySortOrder>(historiesSortOrderKey).get() };
        Shared<bool>(extractTextFromImagesKey).get();
        if (m_isWindowShown) {
            refresh(listing, Selection::KeepRecord);
        }
    });

    // Only changes made once the panel exists show or hide it; the value it starts with is not a request.
    m_visibilityObservation = observe([this, firstRun = true]() mutable {
        const bool visible = isVisible();
        if (std::exchange(firstRun, false)) {
            return;
        }
        if (visible) {
            showPanel();
        } else {
            hidePanel();
        }
    });
}

// Every listing is read on a worker: a search tests whole titles, which may be megabytes, and even the rows
// without one, cut to what they show, are read through SQLite, which loads a long title whole to cut it. Only the
// rows of the last refresh asked for are shown, and none once the panel is hidden.
void PasteListWindowController::refresh(const Listing& listing, Selection selection)
{
    const Listing fetched{ trimmedPasteListQuery(listing.query), listing.filter, listing.order };
    const bool another = m_listed != fetched;
    if (another || selection == Selection::FirstRow) {
        m_startsAtTop = true; // another list than the one shown: start at its top
    }
    if (another) {
        m_showsRemembered = false;
    }
    m_listed = fetched;
    const quint64 request = ++m_refreshRequest;
    runInBackground(
        this,
        [database = m_database, statements = pasteListRequest(listing.query, listing.filter, listing.order)] {
            // Failed reads are logged and give empty lists: nothing escapes into the future.
            return fetchPasteListContents(*database, statements);
        },
        [this, request, fetched](const PasteListContents& contents) {
            if (request != m_refreshRequest || !m_isWindowShown) {
                return;
            }
            m_shownRequest = request;
            if (fetched.query.isEmpty()) {
                m_remembered = Remembered{ fetched, contents };
            }
            show(contents, fetched.order);
        });
    if (fetched.query.isEmpty() && (another || selection == Selection::FirstRow)) {
        showRemembered(fetched, selection == Selection::FirstRow);
    }
}

// An opening, or the end of a search, shows at once the rows last read for the same listing, with the first
// selected, and the read it started replaces them when it comes. Without such rows an opening empties the list
// until then (what it showed last may be a search), and other changes leave the rows shown as they are.
void PasteListWindowController::showRemembered(const Listing& listing, bool opening)
{
    if (m_remembered && m_remembered->listing == listing && !m_state.animatingDifference) {
        const QList<PasteListItem> items = makePasteListItems(m_remembered->contents, listing.order);
        m_model->applyRows(items);
        restoreSelection(int(items.size()), Selection::FirstRow, -1);
        m_showsRemembered = true;
    } else if (opening) {
        m_model->applyRows({});
    }
}

void PasteListWindowController::show(const PasteListContents& contents, HistorySortOrder order)
{
    const int previousRow = PasteListKeyboard::selectedRow(*m_panel->listView());
    Selection selection = std::exchange(m_startsAtTop, false) ? Selection::FirstRow : Selection::KeepRecord;
    // Moving the selection on the rows shown at the opening was the user's choice, which new rows keep; left on
    // the first row, the first of the rows read is selected, which a copy made meanwhile may have changed.
    if (std::exchange(m_showsRemembered, false) && previousRow > 0) {
        selection = Selection::KeepRecord;
    }
    const QList<PasteListItem> items = makePasteListItems(contents, order);
    m_model->applyRows(items);
    restoreSelection(int(items.size()), selection, previousRow);
    qCDebug(lcInterface) << "The paste list shows" << items.size() << "rows";
}

// After a delete or a new sort order, the row that was selected (now another record); after new data, the
// record that was selected, wherever it went (or, when it is gone, the row it was on); after anything else, the
// first row.
void PasteListWindowController::restoreSelection(int count, Selection selection, int previousRow)
{
    PasteListView* view = m_panel->listView();
    if (std::exchange(m_state.animatingDifference, false)) {
        // The list always has a selection: past the end, the last row.
        const int row = std::min(m_state.lastSelectedRow, count - 1);
        if (row >= 0) {
            view->selectionModel()->setCurrentIndex(
                m_model->index(row), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        return;
    }
    if (selection == Selection::KeepRecord && PasteListKeyboard::selectedRow(*view) >= 0) {
        return;
    }
    const int row = selection == Selection::KeepRecord ? std::clamp(previousRow, 0, std::max(0, count - 1)) : 0;
    if (count > 0) {
        PasteListKeyboard::selectRow(*view, row);
    }
}

void PasteListWindowController::place()
{
    const QPoint pointer = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(), PasteListPanel::panelSize);
    // On a screen smaller than the panel (a small one, or at a large scale) the list gets shorter.
    m_panel->setFixedSize(ScreenFit::fitted(QRect(area.topLeft(), PasteListPanel::panelSize), area).size());
    const QSize size = m_panel->size();
    QPoint origin;
    if (Shared<PasteListPosition>(pasteListPositionKey).get() == PasteListPosition::MouseCursor) {
        origin = originNearPointer(size, pointer, area);
    } else if (m_lastPosition && QGuiApplication::screenAt(QRect(*m_lastPosition, size).center())) {
        origin = *m_lastPosition;
    } else {
        origin = area.center() - QPoint(size.width() / 2, size.height() / 2);
    }
    m_panel->move(ScreenFit::fitted(QRect(origin, size), area).topLeft());
}

QPoint PasteListWindowController::originNearPointer(
    const QSize& panelSize, const QPoint& pointer, const QRect& screenArea)
{
    const QPoint wanted(pointer.x() - panelSize.width() / 2, pointer.y() - pointerOffset);
    const int x = std::clamp(
        wanted.x(), screenArea.left(), std::max(screenArea.left(), screenArea.right() + 1 - panelSize.width()));
    const int y = std::clamp(
        wanted.y(), screenArea.top(), std::max(screenArea.top(), screenArea.bottom() + 1 - panelSize.height()));
    return QPoint(x, y);
}

void PasteListWindowController::switchFilterType()
{
    changeFilterType(nextFilter(Shared<PasteListFilterType>(selectedPasteListFilterTypeKey).get()));
}

void PasteListWindowController::changeFilterType(PasteListFilterType filter)
{
    const Shared<PasteListFilterType> current(selectedPasteListFilterTypeKey);
    if (current.get() != filter) {
        current.set(filter);
    }
}

void PasteListWindowController::updateSortOrder(HistorySortOrder order)
{
    const Shared<HistorySortOrder> current(historiesSortOrderKey);
    if (current.get() == order) {
        return;
    }
    m_state.lastSelectedRow = PasteListKeyboard::selectedRow(*m_panel->listView());
    m_state.animatingDifference = m_isWindowShown;
    current.set(order);
}

void PasteListWindowController::commitSearch()
{
    Shared<QString>(pasteListQueryKey).set(m_panel->searchField()->text());
}

void PasteListWindowController::clearSearch()
{
    m_searchCommit.stop();
    m_panel->searchField()->clear();
    Shared<QString>(pasteListQueryKey).set(QString());
}

void PasteListWindowController::mouseSelectionTableViewDidClickRow(MouseSelectionTableView&, int row)
{
    m_pasting->didClickRow(row, QGuiApplication::queryKeyboardModifiers());
}

// Rows follow the pointer only once it moves: a panel opening under a resting pointer keeps its first row.
bool PasteListWindowController::mouseSelectionTableViewShouldSelectRow(MouseSelectionTableView&)
{
    m_pointerMoved = m_pointerMoved || QCursor::pos() != m_pointerAtShow;
    return m_pointerMoved && !m_state.previewPopoverIsAnimating && !m_state.isPasteListAnimating;
}
