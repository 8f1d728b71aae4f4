#include "HistoryPanel/HistoryPreviewPresenter.h"

#include "HistoryPanel/HistoryRowModel.h"
#include "HistoryRow/PreviewPresentation.h"
#include "Preview/PreviewCache.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

HistoryPreviewPresenter::HistoryPreviewPresenter(QAbstractItemView& table, HistoryRowModel& model,
    DatabaseSource database, const PreviewFiles& files, Desktop& desktop)
    : m_table(table)
    , m_model(model)
    , m_database(std::move(database))
    , m_files(files)
    , m_desktop(desktop)
    , m_popover(std::make_unique<PreviewPopover>(&table))
{
    connect(m_popover.get(), &PreviewPopover::closed, this, &HistoryPreviewPresenter::onClosed);
    m_table.viewport()->installEventFilter(this);
}

HistoryPreviewPresenter::~HistoryPreviewPresenter() = default;

void HistoryPreviewPresenter::showPreview(int row)
{
    if (m_popover->isShown() && m_popover->index() == row) {
        m_popover->dismiss();
        return;
    }
    const History* found = m_model.itemAt(row);
    if (!found) {
        return;
    }
    // Where the row is once the preview is made; none when it left the list meanwhile.
    const auto anchor = [this, id = found->id] { return previewAnchor(m_table, m_model.rowOf(id)); };
    presentHistoryPreview(*m_popover, *found, m_database(), m_files, PreviewCache::pasteStack(), false, m_desktop, this,
        anchor, Qt::RightEdge);
}

bool HistoryPreviewPresenter::takePendingMove(int row)
{
    const bool move = row >= 0 && row == m_pendingMoveRow;
    m_pendingMoveRow = -1;
    return move;
}

bool HistoryPreviewPresenter::eventFilter(QObject* watched, QEvent* event)
{
    // The popover sees a press before the list does: the first press the list sees after a pending move was
    // set is the one that set it; any later one (its click never came: a drag, a release elsewhere) ends it.
    if (event->type() == QEvent::MouseButtonPress && m_pendingMoveRow >= 0) {
        if (m_pendingPressArrived) {
            m_pendingMoveRow = -1;
        }
        m_pendingPressArrived = true;
    }
    return QObject::eventFilter(watched, event);
}

void HistoryPreviewPresenter::onClosed(PreviewPopover::CloseReason reason)
{
    m_pendingMoveRow = -1;
    m_pendingPressArrived = false;
    if (reason == PreviewPopover::CloseReason::ClickOutside && QGuiApplication::mouseButtons() == Qt::LeftButton) {
        const QModelIndex pressed = m_table.indexAt(m_table.viewport()->mapFromGlobal(QCursor::pos()));
        if (pressed.isValid() && pressed.row() != m_popover->index()) {
            m_pendingMoveRow = pressed.row();
            return;
        }
    }
    emit closedByUser();
}
