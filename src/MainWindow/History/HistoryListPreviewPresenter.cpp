#include "MainWindow/History/HistoryListPreviewPresenter.h"

#include "Database/DatabaseWriter.h"
#include "HistoryRow/PreviewPresentation.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryTableView.h"
#include "Preview/PreviewCache.h"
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
    if (!m_popover) {
        return -1;
    }
    // The history's row moves when a copy date arrives after the preview opened; the preview stays that history's.
    if (const int row = m_shownHistory.isNull() ? -1 : m_model.rowOf(m_shownHistory); row >= 0) {
        return row;
    }
    return m_popover->index();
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
    // What the row holds (its content once loaded, with a cut title; else only its id): the whole history is read
    // on a worker.
    History listed;
    listed.id = m_model.idAt(row);
    if (const std::shared_ptr<const HistoryRowContent> content = m_model.rowContent(row)) {
        listed = content->history;
    }
    // Shown only while no other preview was asked for since, at the row the history has then.
    const auto anchor = [this, id = listed.id, request]() -> std::optional<PreviewAnchor> {
        return request == m_request ? previewAnchor(m_table, m_model.rowOf(id)) : std::nullopt;
    };
    presentHistoryPreview(popoverOnFirstUse(), listed, m_services.database,
        { m_services.persistence, m_services.favicons }, PreviewCache::mainWindow(), true, m_services.desktop, this,
        anchor, edge, [this, id = listed.id](int shownRow) {
            m_shownHistory = id;
            m_table.setFocus();
            emit previewShown(shownRow);
        });
}
