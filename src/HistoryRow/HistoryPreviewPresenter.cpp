/*
 * Shows the popover with a history's preview next to its row. showPreview reads the history's
 * pasteboard items from the database and hands them to makeHistoryPreview. Its callback then
 * places the finished preview beside the row where that history now sits. onClosed decides whether
 * a close by an outside click becomes a pending move, which takePendingMove hands out once, or a
 * close for good, which emits closedByUser.
 */
#include "HistoryRow/HistoryPreviewPresenter.h"

#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "HistoryRow/HistoryRowModel.h"
#include "Preview/PreviewCache.h"
#include "Preview/PreviewFactory.h"
#include "Store/History/HistoryActions.h"

#include <QAbstractItemView>
#include <QCursor>

HistoryPreviewPresenter::HistoryPreviewPresenter(
    QAbstractItemView& table, HistoryRowModel& model, DatabaseSource database, Desktop& desktop)
    : m_table(table)
    , m_model(model)
    , m_database(std::move(database))
    , m_desktop(desktop)
    , m_popover(std::make_unique<PreviewPopover>(&table))
{
    connect(m_popover.get(), &PreviewPopover::closed, this, &HistoryPreviewPresenter::onClosed);
}

HistoryPreviewPresenter::~HistoryPreviewPresenter() = default;

void HistoryPreviewPresenter::showPreview(int row)
{
    // A second request for the row that is shown closes the preview, so the same action both opens
    // and closes it.
    if (m_popover->isShown() && m_popover->index() == row) {
        m_popover->dismiss();
        return;
    }
    const History* found = m_model.itemAt(row);
    if (!found) {
        return;
    }
    // A copy is taken so that the history's id and data stay fixed while the preview is built.
    const History history = *found;
    QList<PasteboardItem> items;
    if (const std::shared_ptr<DatabaseWriter> database = m_database()) {
        try {
            items = database->read([&](Database& db) { return fetchPasteboardItems(db, history.id); });
        } catch (const std::exception& error) {
            qCInfo(lcInterface) << "A preview is built without its rows:" << error.what();
        }
    }
    makeHistoryPreview(
        history, items, PreviewCache::pasteStack(), false, m_desktop, this, [this, id = history.id](Preview preview) {
            // The row is looked up again by id, because rows can move while the preview is being
            // built.
            const int current = m_model.rowOf(id);
            if (current < 0) {
                return; // the row left the list meanwhile
            }
            QRect rowRect = m_table.visualRect(m_model.index(current));
            // visualRect is in the viewport's coordinates, and the popover is placed in global
            // coordinates.
            rowRect.moveTopLeft(m_table.viewport()->mapToGlobal(rowRect.topLeft()));
            connect(preview.controller.get(), &PreviewController::closeRequested, m_popover.get(),
                [this] { m_popover->dismiss(); });
            m_popover->setContentSize(preview.size);
            // release hands the controller over to the popover as its content.
            m_popover->setContentWidget(preview.controller.release());
            m_popover->setIndex(current);
            m_popover->showRelativeTo(rowRect, Qt::RightEdge);
        });
}

bool HistoryPreviewPresenter::takePendingMove(int row)
{
    const bool move = row >= 0 && row == m_pendingMoveRow;
    // The pending move is cleared whatever the answer, so any later click pastes normally.
    m_pendingMoveRow = -1;
    return move;
}

void HistoryPreviewPresenter::onClosed(PreviewPopover::CloseReason reason)
{
    m_pendingMoveRow = -1;
    if (reason == PreviewPopover::CloseReason::ClickOutside) {
        // An outside click that lands on another row of the list becomes a pending move, so the
        // click it starts moves the preview there, and closedByUser is not emitted. A click on the
        // row already shown, outside the rows, or any other close reason falls through and emits
        // closedByUser.
        const QModelIndex pressed = m_table.indexAt(m_table.viewport()->mapFromGlobal(QCursor::pos()));
        if (pressed.isValid() && pressed.row() != m_popover->index()) {
            m_pendingMoveRow = pressed.row();
            return;
        }
    }
    emit closedByUser();
}
