#include "RecentHistories/RecentHistoriesWindowController.h"

#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "HistoryPanel/HistoryPanelFrame.h"
#include "HistoryPanel/HistoryPanelList.h"
#include "HistoryPanel/HistoryPreviewPresenter.h"
#include "HistoryPanel/HistoryRowModel.h"
#include "HistoryRow/HistoryRowDrag.h"
#include "HistoryRow/HistoryRowText.h"
#include "RecentHistories/HotCornerHandleWindowController.h"
#include "RecentHistories/RecentHistoriesHotCorner.h"
#include "RecentHistories/RecentHistoriesMetrics.h"
#include "RecentHistories/RecentHistoriesTitleBarMenu.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/NewestHistoriesFeed.h"
#include "Widgets/MenuPopup.h"
#include "Widgets/MouseSelectionTableView.h"
#include "Widgets/ScreenFit.h"
#include "Widgets/ViewExtensions.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <algorithm>

RecentHistoriesWindowController::RecentHistoriesWindowController(
    const RecentHistoriesServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
}

RecentHistoriesWindowController::~RecentHistoriesWindowController()
{
    if (m_list) {
        m_list->table().setDragSource(nullptr); // the table outlives the drag source, in the panel
    }
}

QWidget* RecentHistoriesWindowController::window() const
{
    return m_panel.get();
}

void RecentHistoriesWindowController::loadWindow()
{
    using namespace RecentHistoriesMetrics;
    m_panel = std::make_unique<HistoryPanelFrame>(tr("Recents"));
    // The window list names it in full; the panel itself is titled "Recents".
    m_panel->setWindowTitle(tr("Recent Histories"));
    const HistoryPanelList::Services services{ m_services.pasteboard, m_services.desktop, m_services.paster,
        m_services.persistence, m_services.favicons };
    HistoryPanelList::Options options;
    options.panel = AccessibilitySource::RecentHistories;
    options.style = HistoryRowStyle{
        .fixedHeight = rowHeight, .thumbnailHeight = 32, .numbered = true, .separators = HistoryRowSeparators::Dashed
    };
    options.numbered = true;
    options.deselectsAfterPaste = true;
    m_list = std::make_unique<HistoryPanelList>(
        [database = m_services.database] { return database; }, services, options, m_panel.get());
    MouseSelectionTableView& table = m_list->table();
    table.setAccessibleName(tr("Recents"));
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table.setDragEnabled(true);
    table.setDragDropMode(QAbstractItemView::DragOnly);
    table.setDefaultDropAction(Qt::CopyAction);
    m_drag = std::make_unique<HistoryRowDrag>(
        m_services.database, m_services.persistence, [this](int row) { return m_list->model().idAt(row); });
    m_list->model().setDraggable(true);
    table.setDragSource(m_drag.get());
    m_panel->setContent(&table);
    m_panel->resize(defaultWidth, panelHeight());
    connect(m_panel.get(), &HistoryPanelFrame::closeRequested, this, &RecentHistoriesWindowController::hidePanel);
    connect(m_panel.get(), &NonActivatingPanel::hidden, this, &RecentHistoriesWindowController::panelHidden);

    m_titleBarMenu = std::make_unique<RecentHistoriesTitleBarMenu>();
    m_panel->titleBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_panel->titleBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        popUpMenu(m_titleBarMenu->menu(), m_panel->titleBar()->mapToGlobal(position));
    });
    connect(m_titleBarMenu.get(), &RecentHistoriesTitleBarMenu::hotCornerToggled, this,
        &RecentHistoriesWindowController::toggleHotCorner);
    connect(m_titleBarMenu.get(), &RecentHistoriesTitleBarMenu::hotCornerPositionChosen, this,
        &RecentHistoriesWindowController::changeHotCornerPosition);
    connect(m_titleBarMenu.get(), &RecentHistoriesTitleBarMenu::sortOrderChosen, this,
        &RecentHistoriesWindowController::updateSortOrder);
    connect(m_titleBarMenu.get(), &RecentHistoriesTitleBarMenu::limitChosen, this,
        &RecentHistoriesWindowController::changeLimit);

    m_hotCorner = std::make_unique<RecentHistoriesHotCorner>(*m_panel, [this] { return panelHeight(); });
    m_hotCorner->setScreen(screenUnderPointer());
    connect(m_hotCorner.get(), &RecentHistoriesHotCorner::willSlideOut, this, [this] { m_list->preview().dismiss(); });

    m_sortObservation = observe([this] {
        const HistorySortOrder order = Shared<HistorySortOrder>(recentHistoriesSortOrderKey).get();
        if (order != m_sortOrder) {
            m_sortOrder = order;
            observeHistories(order);
        }
    });
    m_limitObservation = observe([this] {
        Shared<RecentHistoriesLimit>(recentHistoriesLimitKey).get();
        reloadRecentHistories();
    });
    m_hotCornerObservation = observe([this] {
        const bool enabled = Shared<bool>(recentHistoriesHotCornerEnabledKey).get();
        const auto position = Shared<RecentHistoriesHotCornerPosition>(recentHistoriesHotCornerPositionKey).get();
        if (enabled && !m_hotCornerWasEnabled && m_isVisible) {
            m_hotCorner->setScreen(screenUnderPointer());
        }
        m_hotCornerWasEnabled = enabled;
        m_hotCorner->apply(enabled, position, m_isVisible);
        if (!enabled && m_isVisible) {
            // From now on it floats where it is, and the user can drag it away.
            m_panel->setWindowOpacity(1.0);
            m_panel->show();
            m_panel->raise();
        }
    });
}

void RecentHistoriesWindowController::observeHistories(HistorySortOrder order)
{
    m_histories = DatabaseObservation();
    const std::shared_ptr<DatabaseWriter>& database = m_services.database;
    if (!database) {
        return;
    }
    // Followed from the first showing on, shown or hidden: each commit reads only the rows it changed, cut to what
    // a row shows, so that a long text among the newest is not read again for every copy.
    auto feed
        = std::make_shared<NewestHistoriesFeed>(*database, order, maximumRecentHistoriesLimit, historyRowTextLength);
    m_histories = database->observe<NewestHistoriesFeed::Listing>([feed](Database& db) { return feed->read(db); },
        [this](NewestHistoriesFeed::Listing listing) {
            m_fetched = std::move(listing.histories);
            m_loaded = true;
            reloadRecentHistories();
        },
        [](std::exception_ptr) { qCInfo(lcInterface) << "The recent histories could not be read"; });
}

void RecentHistoriesWindowController::reloadRecentHistories()
{
    if (!m_loaded || !m_isVisible || !m_list) {
        return;
    }
    const int limit = static_cast<int>(Shared<RecentHistoriesLimit>(recentHistoriesLimitKey).get());
    const int rows = RecentHistoriesMetrics::displayedRowCount(static_cast<int>(m_fetched.size()), limit);
    m_list->applyHistories(m_fetched.mid(0, rows));
    qCDebug(lcTrace) << "The recent histories show" << rows << "rows";
    m_lastHistoryIndex = m_list->model().rowCount() - 1;
    resizePanel(m_list->model().rowCount());
}

int RecentHistoriesWindowController::panelHeight() const
{
    // No taller than the screen: on a small screen, or at a large scale, the last rows scroll.
    const QScreen* screen = m_panel && m_panel->screen() ? m_panel->screen() : screenUnderPointer();
    const int available = screen ? screen->availableGeometry().height() : 0;
    const int height = RecentHistoriesMetrics::panelHeight(m_shownRows);
    return available > 0 ? std::min(height, available) : height;
}

void RecentHistoriesWindowController::resizePanel(int rows)
{
    using namespace RecentHistoriesMetrics;
    m_shownRows = rows;
    const int height = panelHeight();
    m_panel->setMinimumSize(minimumWidth, height);
    m_panel->setMaximumSize(maximumWidth, height);
    m_panel->resize(m_panel->width(), height);
    if (m_hotCorner->isEnabled() && !m_hotCorner->isParked()) {
        m_hotCorner->slideIn(false);
    } else if (!m_hotCorner->isEnabled() && m_panel->isVisible()) {
        ScreenFit::fitOnScreen(*m_panel); // grown by rows, it stays on the screen
    }
}

void RecentHistoriesWindowController::showPanel()
{
    m_isVisible = true;
    if (!m_panel) {
        loadWindow();
    } else {
        m_hotCorner->setScreen(screenUnderPointer());
    }
    if (Shared<bool>(recentHistoriesHotCornerEnabledKey).get()) {
        m_hotCorner->apply(
            true, Shared<RecentHistoriesHotCornerPosition>(recentHistoriesHotCornerPositionKey).get(), true);
        // Every showing lists the rows as they are now, also those that changed while the panel was hidden.
        reloadRecentHistories();
        return;
    }
    // Sized for the rows it lists now before it is mapped.
    reloadRecentHistories();
    if (!m_panel->testAttribute(Qt::WA_Moved)) {
        placeFirstTime();
    }
    ScreenFit::fitOnScreen(*m_panel);
    m_panel->setWindowOpacity(1.0);
    m_panel->show();
    m_panel->raise();
}

void RecentHistoriesWindowController::placeFirstTime()
{
    // Placed by the program, in the middle of the screen under the pointer, and not by the window manager: the rows
    // may arrive after it is mapped and make it taller, and a window manager that places it meanwhile (openbox puts
    // it where it finds room, low on the screen if need be) tells where only after the panel has grown down from
    // there, off the screen. Where the program puts it, it knows the panel is, and it keeps it on the screen.
    const QScreen* screen = screenUnderPointer();
    if (!screen) {
        return;
    }
    const QRect available = screen->availableGeometry();
    QRect frame(QPoint(), m_panel->size());
    frame.moveCenter(available.center());
    m_panel->move(ScreenFit::fitted(frame, available).topLeft());
}

void RecentHistoriesWindowController::hidePanel()
{
    m_isVisible = false;
    if (m_panel) {
        m_hotCorner->stop();
        m_panel->hide();
    }
}

void RecentHistoriesWindowController::panelHidden()
{
    // Closed by other means than hidePanel() (not parked by the hot corner): the next toggle shows it again.
    if (m_isVisible && !m_hotCorner->isParking()) {
        m_isVisible = false;
        m_hotCorner->stop();
    }
}

void RecentHistoriesWindowController::toggle()
{
    if (isWindowLoaded() && m_isVisible) {
        hidePanel();
    } else {
        showPanel();
    }
}

void RecentHistoriesWindowController::toggleHotCorner()
{
    Shared<bool>(recentHistoriesHotCornerEnabledKey).toggle();
}

void RecentHistoriesWindowController::changeHotCornerPosition(RecentHistoriesHotCornerPosition position)
{
    const Shared<RecentHistoriesHotCornerPosition> current(recentHistoriesHotCornerPositionKey);
    if (current.get() != position) {
        current.set(position);
    }
}

void RecentHistoriesWindowController::changeLimit(RecentHistoriesLimit limit)
{
    const Shared<RecentHistoriesLimit> current(recentHistoriesLimitKey);
    if (current.get() == limit) {
        return;
    }
    if (m_hotCorner) {
        m_hotCorner->setResized(true);
    }
    current.set(limit);
}

void RecentHistoriesWindowController::updateSortOrder(HistorySortOrder order)
{
    const Shared<HistorySortOrder> current(recentHistoriesSortOrderKey);
    if (current.get() != order) {
        current.set(order);
    }
}
