#include "MainWindow/History/HistoryListPreviewPresenter.h"

#include "Database/DatabaseWriter.h"
#include "MainWindow/History/HistoryListData.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryTableView.h"
#include "Preview/PreviewCache.h"
#include "Preview/PreviewFactory.h"
#include "Store/History/HistoryActions.h"
#include "Widgets/PreviewPopover.h"

#include <QTimer>

HistoryListPreviewPresenter::HistoryListPreviewPresenter(
    HistoryTableView& table, HistoryListModel& model, const HistoryListServices& services)
    : QObject(&table)
    , m_table(table)
    , m_model(model)
    , m_services(services)
{
}

HistoryListPreviewPresenter::~HistoryListPreviewPresenter()
{
    delete m_popover.data();
}

PreviewPopover& HistoryListPreviewPresenter::popoverOnFirstUse()
{
    if (!m_popover) {
        m_popover = new PreviewPopover(&m_table);
        connect(m_popover, &PreviewPopover::closed, this, [this](PreviewPopover::CloseReason reason) {
            if (reason == PreviewPopover::CloseReason::Requested) {
                return;
            }
            // Closed by the user: the next preview opens on its default side, and a press that closed it
            // may open it at another row (handled by the list while that press lasts).
            m_preferredEdge.reset();
            m_popover->setContentWidget(nullptr);
            if (reason == PreviewPopover::CloseReason::ClickOutside) {
                m_closedByPress = true;
                QTimer::singleShot(0, this, [this] { m_closedByPress = false; });
            }
        });
    }
    return *m_popover;
}

bool HistoryListPreviewPresenter::isShown() const
{
    return m_popover && m_popover->isShown();
}

int HistoryListPreviewPresenter::shownRow() const
{
    return m_popover ? m_popover->index() : -1;
}

void HistoryListPreviewPresenter::dismiss()
{
    ++m_request;
    if (m_popover) {
        m_popover->dismiss(PreviewPopover::CloseReason::Escape);
    }
}

void HistoryListPreviewPresenter::showPreview(int row, Qt::Edge edge)
{
    PreviewPopover& popover = popoverOnFirstUse();
    if (popover.isShown()) {
        if (popover.index() == row) {
            dismiss();
            return;
        }
        popover.dismiss(PreviewPopover::CloseReason::Requested);
    }
    present(row, edge, ++m_request);
}

void HistoryListPreviewPresenter::followSelection(int row)
{
    if (!isShown() || row < 0 || row == shownRow()) {
        return;
    }
    m_table.scrollTo(m_model.index(row));
    showPreview(row, m_preferredEdge.value_or(Qt::RightEdge));
}

void HistoryListPreviewPresenter::present(int row, Qt::Edge edge, quint64 request)
{
    const QModelIndex index = m_model.index(row);
    if (!index.isValid() || !m_services.database || !m_table.viewport()->rect().intersects(m_table.visualRect(index))) {
        return;
    }
    const auto histories = fetchHistoriesByID(m_services.database.get(), { m_model.idAt(row) });
    if (histories.isEmpty()) {
        return;
    }
    const History& history = histories.first();
    QList<PasteboardItem> items;
    try {
        items = m_services.database->read([&](Database& db) { return fetchPasteboardItems(db, history.id); });
    } catch (const std::exception&) {
        // previewed without its stored representations
    }
    const QUuid id = history.id;
    makeHistoryPreview(history, items, PreviewCache::mainWindow(), true, m_services.desktop, this,
        [this, id, edge, request](Preview preview) {
            const int current = m_model.rowOf(id);
            if (request != m_request || current < 0) {
                return; // another preview was asked for, or the history left the list
            }
            PreviewPopover& popover = popoverOnFirstUse();
            popover.setContentSize(preview.size);
            PreviewController* controller = preview.controller.release();
            popover.setContentWidget(controller);
            connect(controller, &PreviewController::closeRequested, this, [this] { dismiss(); });
            const QRect rowRect = m_table.visualRect(m_model.index(current));
            popover.showRelativeTo(QRect(m_table.viewport()->mapToGlobal(rowRect.topLeft()), rowRect.size()), edge);
            popover.setIndex(current);
            m_table.setFocus();
            emit previewShown(current);
        });
}
