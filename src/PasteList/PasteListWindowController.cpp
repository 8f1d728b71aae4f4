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
#include "PasteList/PasteListNewestContents.h"
#include "PasteList/PasteListPanel.h"
#include "PasteList/PasteListPasting.h"
#include "PasteList/PasteListPreview.h"
#include "PasteList/PasteListView.h"
#include "PasteList/PasteRowLayout.h"
#include "PasteboardMonitor/UntakenCopies.h"
#include "Platform/Workspace/Workspace.h"
#include "Preview/PreviewCache.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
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
#include <QKeyEvent>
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
    , m_heldInput([this] { return isReading(); })
{
    m_services.artwork.database = m_database;
    if (UntakenCopies* copies = m_services.paster.untakenCopies()) {
        connect(copies, &UntakenCopies::taken, this, &PasteListWindowController::copyTaken);
    }
    m_searchCommit.setSingleShot(true);
    m_searchCommit.setInterval(searchDelayMilliseconds);
    connect(&m_searchCommit, &QTimer::timeout, this, &PasteListWindowController::commitSearch);
}

PasteListWindowController::~PasteListWindowController()
{
    m_visibilityObservation.release();
    m_refreshObservation.release();
    m_filterObservation.release();
    m_newest.reset();
    if (m_panel) {
        m_panel->listView()->setMouseSelectionDelegate(nullptr);
    }
}

bool PasteListWindowController::isReading() const
{
    if (!m_isWindowShown) {
        return false;
    }
    if (m_shownRequest != m_refreshRequest || hasUntakenCopy()) {
        return true; // a search's read, or a copy that has not reached the database yet
    }
    return m_listed && m_listed->query.isEmpty() && m_newest && m_newest->isReading();
}

bool PasteListWindowController::hasUntakenCopy() const
{
    const UntakenCopies* copies = m_services.paster.untakenCopies();
    return copies && copies->any();
}

// A copy the list was waiting for has been taken: stored, and then its read is on its way (newestArrived follows),
// or left out (a secret, an ignored program's copy, one made in this program), and then nothing more comes.
void PasteListWindowController::copyTaken()
{
    if (!m_isWindowShown || isReading()) {
        return;
    }
    m_awaitsNewest = false;
    releaseHeldInput();
}

bool PasteListWindowController::holdsEveryWrite() const
{
    return m_newest && m_newest->contents() && !m_newest->isReading();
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
    // A copy made just before the shortcut, which the recorder's next tick would take up to half a second later,
    // is taken now: the list waits for it as for its own read and starts with it.
    if (UntakenCopies* copies = m_services.paster.untakenCopies()) {
        copies->takeNow();
    }
    if (!m_panel) {
        loadWindow();
    }
    if (!m_panel->searchField()->text().isEmpty()) {
        clearSearch();
    }
    m_isWindowShown = true;
    m_state = PasteListState();
    m_awaitsNewest = false;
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
    m_heldInput.clear();
    if (m_panel->isVisible()) {
        saveOrigin(m_panel->pos());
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
// it and keeps it. So does a move: the window manager holds the keyboard while the user drags the panel (by its
// background or with Alt), which tells the panel it lost the focus, but the panel stays the active window; if
// another window is made active meanwhile, the list goes then (followActiveWindow).
void PasteListWindowController::panelDeactivated()
{
    const QWidget* active = QApplication::activeWindow();
    if (active && active != m_panel.get() && belongsTo(active, m_panel.get())) {
        return;
    }
    m_keptThroughGrab = m_panel->isVisible() && m_services.workspace.isActiveWindow(panelWindow());
    if (m_keptThroughGrab) {
        return;
    }
    if (m_panel->isVisible()) {
        close(PanelClosing::LeaveFocus);
    }
    m_isWindowShown = false;
    m_heldInput.clear();
}

WindowID PasteListWindowController::panelWindow() const
{
    return static_cast<WindowID>(m_panel->winId());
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
    connect(m_panel.get(), &KeyPanel::activated, this, [this] { m_keptThroughGrab = false; });
    // Reports may come late, naming a window active before the panel was: the window manager is asked again.
    m_services.workspace.watchActiveWindow(this, [this](std::optional<WindowID>) {
        if (m_keptThroughGrab && !m_services.workspace.isActiveWindow(panelWindow())) {
            panelDeactivated();
        }
    });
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
    m_newest
        = std::make_unique<PasteListNewestContents>(m_database, [this](bool histories) { newestArrived(histories); });
    m_context = std::make_unique<PasteListContext>(PasteListContext{ .panel = *m_panel,
        .model = *m_model,
        .database = m_database,
        .services = m_services,
        .paster = m_services.paster,
        .state = m_state,
        .close = [this](PanelClosing closing) { close(closing); } });
    m_pasting = std::make_unique<PasteListPasting>(*m_context, m_newest->snippetUseRecorder());
    m_preview = std::make_unique<PasteListPreview>(*m_context);
    m_actions = std::make_unique<PasteListActions>(
        *m_context, *m_pasting, [this](int row) { return m_preview->toggle(row); });
    PasteListView* view = m_panel->listView();
    m_keys = std::make_unique<PasteListKeyboard>(*m_context, *m_pasting, *m_preview, *m_actions,
        PasteListKeyboard::Commands{
            .clearSearch = [this] { clearSearch(); }, .switchFilter = [this] { switchFilterType(); } });
    view->setKeyHandler([this](QKeyEvent& event) {
        return holdsKey(event, m_keys->actsOnRows(event, false)) || m_keys->handleListKey(event);
    });
    m_panel->setSearchFieldKeyHandler([this](QKeyEvent& event) {
        return holdsKey(event, m_keys->actsOnRows(event, true)) || m_keys->handleSearchFieldKey(event);
    });
    connect(view, &PasteListView::contextMenuRequested, this, [this](int row, const QPoint& globalPosition) {
        const auto popUp = [this, row, globalPosition] { m_actions->popUp(row, globalPosition); };
        if (!m_heldInput.holds(true, popUp)) {
            popUp();
        }
    });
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

    // Everything the listing depends on shows it again while the panel is shown. Hidden, the rows without a search
    // follow the sort order, which the main window changes too, so that the next opening finds them read.
    m_refreshObservation = observe([this] {
        const Listing listing{ Shared<QString>(pasteListQueryKey).get(),
            Shared<PasteListFilterType>(selectedPasteListFilterTypeKey).get(),
            Shared<HistorySortOrder>(historiesSortOrderKey).get() };
        Shared<bool>(extractTextFromImagesKey).get();
        if (m_isWindowShown) {
            refresh(listing, Selection::KeepRecord);
        } else {
            m_newest->follow(listing.order);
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

// The rows without a search are m_newest's, current already. A search is read on a worker: it tests whole titles,
// which may be megabytes. Only the rows of the last search asked for are shown, and none once the panel is hidden.
void PasteListWindowController::refresh(const Listing& listing, Selection selection)
{
    const Listing fetched{ trimmedPasteListQuery(listing.query), listing.filter, listing.order };
    const bool another = m_listed != fetched;
    if (another || selection == Selection::FirstRow) {
        m_startsAtTop = true; // another list than the one shown: start at its top
    }
    m_listed = fetched;
    const quint64 request = ++m_refreshRequest;
    if (fetched.query.isEmpty()) {
        m_shownRequest = request; // a search still being read is dropped
        m_newest->follow(fetched.order);
        if (another || selection == Selection::FirstRow) {
            showNewest(selection == Selection::FirstRow);
        }
        releaseHeldInput();
        return;
    }
    m_awaitsNewest = false;
    runInBackground(
        this,
        [database = m_database, statements = pasteListRequest(listing.query, listing.filter, listing.order)] {
            // Failed reads are logged and give empty lists: nothing escapes into the future.
            return fetchPasteListContents(*database, statements);
        },
        [this, request, order = fetched.order](const PasteListContents& contents) {
            if (request != m_refreshRequest || !m_isWindowShown) {
                return;
            }
            m_shownRequest = request;
            show(contents, order);
            releaseHeldInput();
        });
}

// The rows without a search for the filter shown. Those of a write still being read (an opening right after a copy)
// or of another sort order (read whole) replace them when they come; without any yet, an opening empties the list
// until then (what it showed last may be a search), and other changes leave the rows shown as they are.
void PasteListWindowController::showNewest(bool opening)
{
    if (const std::optional<PasteListContents> contents = m_newest->contents()) {
        show(filteredPasteListContents(*contents, m_listed->filter), m_listed->order);
    } else if (opening) {
        m_model->applyRows({});
    }
    m_awaitsNewest = m_newest->isReading() || hasUntakenCopy();
}

// A read of the rows without a search came (the panel shown or not). While the panel shows, histories that changed
// come into it; a change of snippets alone waits for the next change of histories or the next opening. A search
// shown is read again when histories change.
void PasteListWindowController::newestArrived(bool histories)
{
    if (!m_isWindowShown || !m_listed) {
        return;
    }
    if (!m_listed->query.isEmpty()) {
        if (histories) {
            refresh(*m_listed, Selection::KeepRecord);
        }
        return;
    }
    if (histories || m_awaitsNewest) {
        showNewest(false);
    }
    releaseHeldInput();
}

void PasteListWindowController::show(const PasteListContents& contents, HistorySortOrder order)
{
    const int previousRow = PasteListKeyboard::selectedRow(*m_panel->listView());
    Selection selection = std::exchange(m_startsAtTop, false) ? Selection::FirstRow : Selection::KeepRecord;
    // The rows shown while a write was being read are replaced. Left on the first row, the first of the rows read is
    // selected, which a copy made meanwhile may have changed; moved by the user (with the pointer: keys wait), the
    // record stays selected.
    if (std::exchange(m_awaitsNewest, false)) {
        selection = previousRow > 0 ? Selection::KeepRecord : Selection::FirstRow;
    }
    const QList<PasteListItem> items = makePasteListItems(contents, order);
    m_model->applyRows(items);
    restoreSelection(int(items.size()), selection, previousRow);
    qCDebug(lcTrace) << "The paste list shows" << items.size() << "rows";
}

// A key held comes again, once the rows came, to whichever of the panel's widgets then has the focus, as it would
// have had the rows been there: a letter typed after F that moved the focus goes to the search field.
bool PasteListWindowController::holdsKey(const QKeyEvent& event, bool actsOnRows)
{
    const std::shared_ptr<QKeyEvent> copy(event.clone());
    return m_heldInput.holds(actsOnRows, [this, copy] {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != m_panel.get()) {
            target = m_panel->listView();
        }
        QCoreApplication::sendEvent(target, copy.get());
    });
}

void PasteListWindowController::releaseHeldInput()
{
    if (m_isWindowShown) {
        m_heldInput.release();
    }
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
    const QSize size = ScreenFit::fitted(QRect(area.topLeft(), PasteListPanel::panelSize), area).size();
    QList<ScreenArea> screens;
    for (const QScreen* each : QGuiApplication::screens()) {
        screens.append({ each->geometry(), each->availableGeometry() });
    }
    const std::optional<QPoint> last = savedOrigin();
    std::optional<QPoint> origin;
    if (Shared<PasteListPosition>(pasteListPositionKey).get() == PasteListPosition::MouseCursor) {
        origin = originNearPointer(size, pointer, area);
    } else if (last) {
        origin = originAtLastPlace(size, *last, screens);
    }
    QRect placed(origin.value_or(area.center() - QPoint(size.width() / 2, size.height() / 2)), size);
    // Wholly on the screen it opens on, wherever it was left.
    if (const QScreen* holding = ScreenFit::screenHolding(placed)) {
        placed = ScreenFit::fitted(placed, holding->availableGeometry());
    }
    m_panel->setFixedSize(placed.size());
    m_panel->move(placed.topLeft());
}

namespace {

// `wanted` moved as little as needed for a panel of that size to lie wholly inside the area (its top-left corner,
// when it is larger).
QPoint originInside(const QSize& panelSize, const QPoint& wanted, const QRect& area)
{
    return ScreenFit::fitted(QRect(wanted, panelSize), area).topLeft();
}

} // namespace

QPoint PasteListWindowController::originNearPointer(
    const QSize& panelSize, const QPoint& pointer, const QRect& screenArea)
{
    return originInside(
        panelSize, QPoint(pointer.x() - panelSize.width() / 2, pointer.y() - pointerOffset), screenArea);
}

std::optional<QPoint> PasteListWindowController::originAtLastPlace(
    const QSize& panelSize, const QPoint& lastOrigin, const QList<ScreenArea>& screens)
{
    const QRect frame(lastOrigin, panelSize);
    const ScreenArea* holding = nullptr;
    qint64 held = 0;
    for (const ScreenArea& screen : screens) {
        if (screen.geometry.contains(frame.center())) {
            return lastOrigin;
        }
        const QRect shared = screen.geometry.intersected(frame);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (area > held) {
            holding = &screen;
            held = area;
        }
    }
    if (!holding) {
        return std::nullopt;
    }
    return originInside(panelSize, lastOrigin, holding->available);
}

std::optional<QPoint> PasteListWindowController::savedOrigin()
{
    const std::optional<QString> saved = Shared<std::optional<QString>>(pasteListOriginKey).get();
    const QStringList parts = saved ? saved->split(u' ', Qt::SkipEmptyParts) : QStringList();
    bool xRead = false;
    bool yRead = false;
    const int x = parts.size() == 2 ? parts[0].toInt(&xRead) : 0;
    const int y = parts.size() == 2 ? parts[1].toInt(&yRead) : 0;
    return xRead && yRead ? std::optional(QPoint(x, y)) : std::nullopt;
}

void PasteListWindowController::saveOrigin(const QPoint& origin)
{
    const QString text = QStringLiteral("%1 %2").arg(origin.x()).arg(origin.y());
    const Shared<std::optional<QString>> saved(pasteListOriginKey);
    if (saved.get() != text) {
        saved.set(text);
    }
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
    const auto click = [this, row, modifiers = QGuiApplication::queryKeyboardModifiers()] {
        m_pasting->didClickRow(row, modifiers);
    };
    if (!m_heldInput.holds(true, click)) {
        click();
    }
}

// Rows follow the pointer only once it moves: a panel opening under a resting pointer keeps its first row.
bool PasteListWindowController::mouseSelectionTableViewShouldSelectRow(MouseSelectionTableView&)
{
    m_pointerMoved = m_pointerMoved || QCursor::pos() != m_pointerAtShow;
    return m_pointerMoved && !m_state.previewPopoverIsAnimating && !m_state.isPasteListAnimating;
}
