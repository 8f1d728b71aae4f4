#include "PasteStack/PasteStackWindowController.h"

#include "Actions/FrontApplicationPaster.h"
#include "Core/Logging.h"
#include "Database/DatabaseQueue.h"
#include "HistoryPanel/HistoryPanelList.h"
#include "HistoryPanel/HistoryRowModel.h"
#include "PasteStack/ActionPanelWindowController.h"
#include "PasteStack/PasteStackPanel.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "PasteboardMonitor/UntakenCopies.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Preview/PreviewCache.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/History.h"
#include "Store/History/HistoryTraits.h"
#include "Store/RecordQueries.h"
#include "Widgets/MouseSelectionTableView.h"
#include "Widgets/ScreenFit.h"
#include "Widgets/ViewExtensions.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <X11/keysym.h>

namespace {

// Oldest or newest copy first; copies of the same second keep the order they were made in (historyOrdering).
QList<Ordering> stackOrdering(PasteStackSortOption option)
{
    return option == PasteStackSortOption::NewestFirst ? historyOrdering(HistoryOrderingKey::CopiedAt)
                                                       : oldestCopyFirstOrdering();
}

} // namespace

PasteStackWindowController::PasteStackWindowController(const PasteStackServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_database(services.database)
{
    m_pauseObservation = observe([this] {
        Shared<bool>(pasteboardMonitorPausedKey).get();
        updatePolling();
    });
}

PasteStackWindowController::~PasteStackWindowController()
{
    releaseHotKey();
}

PasteboardMonitor& PasteStackWindowController::monitor()
{
    if (!m_monitor) {
        m_monitor = std::make_unique<PasteboardMonitor>(m_database, m_services.persistence, m_services.favicons,
            m_services.pasteboard, m_services.workspace, m_services.followUps);
        // What the program writes to the clipboard waits until the stack has collected the copy made before it.
        if (UntakenCopies* copies = m_services.paster.untakenCopies()) {
            copies->watch(*m_monitor);
        }
    }
    return *m_monitor;
}

ActionPanelWindowController& PasteStackWindowController::actionPanelWindowController()
{
    if (!m_actionPanel) {
        m_actionPanel = std::make_unique<ActionPanelWindowController>();
        connect(m_actionPanel.get(), &ActionPanelWindowController::pasteNextRequested, this,
            [this](bool plainText) { pasteNextStackItem(plainText); });
        connect(m_actionPanel.get(), &ActionPanelWindowController::skipNextRequested, this,
            &PasteStackWindowController::skipNextItem);
        connect(m_actionPanel.get(), &ActionPanelWindowController::clearRequested, this,
            &PasteStackWindowController::clearPasteStack);
    }
    return *m_actionPanel;
}

void PasteStackWindowController::loadWindow()
{
    m_panel = std::make_unique<PasteStackPanel>();
    const HistoryPanelList::Services services{ m_services.pasteboard, m_services.desktop, m_services.paster,
        m_services.persistence, m_services.favicons };
    HistoryPanelList::Options options;
    options.panel = AccessibilitySource::PasteStack;
    options.style = HistoryRowStyle{
        .fixedHeight = 0, .verticalPadding = 7, .thumbnailHeight = 40, .separators = HistoryRowSeparators::Solid
    };
    options.removesPasted = true;
    options.deselectsWhenPreviewCloses = true;
    m_list = std::make_unique<HistoryPanelList>(
        [database = m_database] { return database; }, services, options, m_panel.get());
    m_list->table().setAccessibleName(tr("Paste Stack"));
    m_panel->setContent(&m_list->table());
    m_panel->acceptDrops(m_list->table().viewport(), [this](const QMimeData& data) { return dropContent(data); });

    connect(m_panel.get(), &HistoryPanelFrame::closeRequested, this, &PasteStackWindowController::closePanel);
    connect(m_panel.get(), &HistoryPanelFrame::geometryChanged, this, &PasteStackWindowController::placeActionPanel);
    connect(m_panel.get(), &PasteStackPanel::clearRequested, this, &PasteStackWindowController::clearPasteStack);
    connect(m_panel.get(), &PasteStackPanel::sortRequested, this, &PasteStackWindowController::sortBy);
    connect(m_panel.get(), &PasteStackPanel::actionPanelToggleRequested, this,
        &PasteStackWindowController::toggleActionPanel);

    const QRect available = screenUnderPointer()->availableGeometry();
    m_panel->move(available.right() - m_panel->width() - 24, available.top() + 80);
    ScreenFit::keepOnScreen(*m_panel);

    // The order is read at once and followed from then on; every change of it fetches the items again.
    m_sortObservation = observe([this] {
        const PasteStackSortOption option = Shared<PasteStackSortOption>(pasteStackSortOptionKey).get();
        if (option != m_sortOption || !m_observingHistories) {
            m_sortOption = option;
            m_observingHistories = true;
            m_scrollDirection
                = option == PasteStackSortOption::NewestFirst ? ScrollDirection::Up : ScrollDirection::Down;
            observeHistories(option);
        }
        m_panel->setSortOption(option);
    });
}

void PasteStackWindowController::observeHistories(PasteStackSortOption option)
{
    const Request request = Request(History::table()).order(stackOrdering(option));
    m_histories
        = m_database->observe<QList<History>>([request](Database& db) { return fetchAll<History>(db, request); },
            [this](QList<History> histories) { applyHistories(histories); },
            [](std::exception_ptr) { qCInfo(lcInterface) << "The paste stack's items could not be read"; });
}

void PasteStackWindowController::applyHistories(const QList<History>& histories)
{
    m_list->applyHistories(histories);
    MouseSelectionTableView& table = m_list->table();
    if (m_scrollDirection == ScrollDirection::Up) {
        table.scrollToTop();
    } else if (m_list->model().rowCount() > 0) {
        table.scrollToBottom();
    }
    m_scrollDirection = m_sortOption == PasteStackSortOption::OldestFirst ? ScrollDirection::Down : ScrollDirection::Up;
    const QList<History> shown = items();
    actionPanelWindowController().setNextItem(
        !shown.isEmpty(), !shown.isEmpty() && hasPlainTextForm(shown.first().contentType));
}

QList<History> PasteStackWindowController::items() const
{
    return m_list ? m_list->histories() : QList<History>();
}

void PasteStackWindowController::showPanel()
{
    m_isVisible = true;
    if (!m_panel) {
        loadWindow();
    }
    updatePolling(PollingStart::Restart);
    m_panel->show();
    m_panel->raise();
    if (m_isActionPanelVisible) {
        placeActionPanel();
    }
    startPasteStackHotKey();
}

void PasteStackWindowController::closePanel()
{
    if (m_panel) {
        m_panel->hide();
    }
    if (m_actionPanel) {
        m_actionPanel->detach();
    }
    m_isVisible = false;
    updatePolling();
    releaseHotKey();
    PreviewCache::pasteStack().removeAll();
}

void PasteStackWindowController::togglePanel()
{
    if (!m_panel || !m_isVisible) {
        showPanel();
    } else {
        closePanel();
    }
}

void PasteStackWindowController::updatePolling(PollingStart start)
{
    const bool collects = m_isVisible && !Shared<bool>(pasteboardMonitorPausedKey).get();
    if (collects && (start == PollingStart::Restart || !monitor().isPolling())) {
        // Only copies made from now on: neither what is on the clipboard already nor what was copied while
        // collecting was paused.
        monitor().changeCount = m_services.pasteboard.changeCount();
        monitor().startPolling();
    } else if (!collects && m_monitor) {
        m_monitor->stopPolling();
    }
}

void PasteStackWindowController::startPasteStackHotKey()
{
    if (!m_services.permission.isAccesibilityEnabled()) {
        if (m_services.askForKeyboardAccess) {
            m_services.askForKeyboardAccess();
        }
        closePanel();
        return;
    }
    // Showing an open stack again keeps its one grab.
    if (!m_hotKey) {
        m_hotKey = m_services.hotKeys.registerHotKey(
            XK_v, AppHotKeys::Modifiers{ AppHotKeys::Modifiers::command }, [this] { handleStackHotKey(); });
    }
}

void PasteStackWindowController::releaseHotKey()
{
    if (m_hotKey) {
        m_services.hotKeys.unregisterHotKey(*m_hotKey);
        m_hotKey.reset();
    }
}

void PasteStackWindowController::handleStackHotKey()
{
    if (!pasteNextStackItem()) {
        passThrough();
    }
    m_scrollDirection = ScrollDirection::Up;
}

// The item is read on a worker before it is pasted, and a later paste would replace it: a press that comes while
// it is read waits for it to leave the stack, then pastes the item after it.
bool PasteStackWindowController::pasteNextStackItem(bool plainText)
{
    if (m_pasteInProgress) {
        m_waitingPastes.append(plainText);
        return true;
    }
    const QList<History> stack = items();
    if (stack.isEmpty()) {
        return false;
    }
    m_pasteInProgress = true;
    m_list->paste({ stack.first() }, plainText, [this](bool) {
        m_pasteInProgress = false;
        if (!m_waitingPastes.isEmpty() && !pasteNextStackItem(m_waitingPastes.takeFirst())) {
            m_waitingPastes.clear();
            passThrough();
        }
    });
    return true;
}

void PasteStackWindowController::passThrough()
{
    m_services.paster.forwardCtrlV();
}

void PasteStackWindowController::skipNextItem()
{
    const QList<History> stack = items();
    if (!stack.isEmpty()) {
        m_list->remove({ stack.first() });
    }
}

void PasteStackWindowController::clearPasteStack()
{
    if (m_list) {
        m_list->remove(m_list->histories());
    }
}

void PasteStackWindowController::sortBy(PasteStackSortOption option)
{
    const Shared<PasteStackSortOption> sortOption(pasteStackSortOptionKey);
    if (sortOption.get() != option) {
        sortOption.set(option);
    }
}

void PasteStackWindowController::toggleActionPanel()
{
    if (!m_panel) {
        return;
    }
    m_isActionPanelVisible = !m_isActionPanelVisible;
    m_panel->setActionPanelShown(m_isActionPanelVisible);
    if (m_isActionPanelVisible) {
        placeActionPanel();
    } else {
        actionPanelWindowController().detach();
    }
}

void PasteStackWindowController::placeActionPanel()
{
    if (!m_panel || !m_isActionPanelVisible || !m_panel->isVisible()) {
        return;
    }
    QScreen* screen = m_panel->screen() ? m_panel->screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect();
    ActionPanelWindowController& actionPanel = actionPanelWindowController();
    if (actionPanel.isWindowLoaded() && actionPanel.window().isVisible()) {
        actionPanel.follow(m_panel->frameGeometry(), screenRect);
    } else {
        actionPanel.attach(m_panel->frameGeometry(), screenRect);
    }
}

bool PasteStackWindowController::dropContent(const QMimeData& data)
{
    return monitor().captureDrop(data);
}
