#include "MainWindow/History/HistoryTableView.h"

#include "Widgets/FocusRing.h"
#include "Widgets/KeyModifiers.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QResizeEvent>

HistoryTableView::HistoryTableView(QWidget* parent)
    : MouseSelectionTableView(parent)
{
    setSelectsOnHover(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows of pictures are taller; every row's height comes from what the model holds, never from a read.
    setUniformItemSizes(false);
    setAlternatingRowColors(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setFrameShape(QFrame::NoFrame);
}

bool HistoryTableView::event(QEvent* event)
{
    // Ctrl+N and Ctrl+P move the selection here, ahead of the window's items with the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (hasOnlyModifiers(*key, Qt::ControlModifier) && (key->key() == Qt::Key_N || key->key() == Qt::Key_P)) {
            event->accept();
            return true;
        }
    }
    return MouseSelectionTableView::event(event);
}

void HistoryTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (!roles.isEmpty() && !roles.contains(Qt::SizeHintRole)) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles); // past QListView's relayout
        return;
    }
    MouseSelectionTableView::dataChanged(topLeft, bottomRight, roles);
}

// A list that flows top to bottom lays its rows out again when its height changes, not its width: rows would
// keep the old width, and the buttons at their right end would leave the view.
void HistoryTableView::resizeEvent(QResizeEvent* event)
{
    MouseSelectionTableView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        scheduleDelayedItemsLayout();
    }
}

void HistoryTableView::keyPressEvent(QKeyEvent* event)
{
    if (m_handler && m_handler->historyTableKeyPressed(*event)) {
        event->accept();
        return;
    }
    MouseSelectionTableView::keyPressEvent(event);
}

void HistoryTableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_handler) {
        const QModelIndex pressed = indexAt(event->position().toPoint());
        if (pressed.isValid() && m_handler->historyTableRowActionPressed(pressed.row(), event->position().toPoint())) {
            event->accept();
            return;
        }
    }
    MouseSelectionTableView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_handler) {
        return;
    }
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    if (index.isValid()) {
        m_handler->historyTableClicked(index.row(), position);
    }
}

void HistoryTableView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_handler) {
        m_handler->historyTableContextMenu(viewport()->mapFrom(this, event->pos()));
    }
    event->accept();
}

void HistoryTableView::startDrag(Qt::DropActions)
{
    if (!m_handler) {
        return;
    }
    const QModelIndex index = currentIndex();
    QMimeData* dragged = index.isValid() ? m_handler->historyTableDragData(index.row()) : nullptr;
    if (!dragged) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(dragged);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool HistoryTableView::acceptsDrag(const QDropEvent& event) const
{
    // A drag that started in this program (the list itself, another window) has a source here.
    return event.source() == nullptr && event.mimeData() && m_handler
        && m_handler->historyTableAcceptsDrop(*event.mimeData());
}

void HistoryTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(*event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void HistoryTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrag(*event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept(viewport()->rect());
    } else {
        event->ignore();
    }
}

void HistoryTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void HistoryTableView::dropEvent(QDropEvent* event)
{
    if (!acceptsDrag(*event)) {
        event->ignore();
        return;
    }
    if (m_handler->historyTableDrop(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void HistoryTableView::focusInEvent(QFocusEvent* event)
{
    MouseSelectionTableView::focusInEvent(event);
    // A click selects by its own rules (Ctrl adds, Shift extends); the focus coming back from a menu or another
    // window leaves the selection the user made.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
        || reason == Qt::OtherFocusReason) {
        selectCurrentRowUnlessSelected();
    }
    viewport()->update();
}

void HistoryTableView::focusOutEvent(QFocusEvent* event)
{
    MouseSelectionTableView::focusOutEvent(event);
    viewport()->update();
}

void HistoryTableView::selectCurrentRowUnlessSelected()
{
    if (!model() || model()->rowCount() == 0 || selectionModel()->hasSelection()) {
        return;
    }
    const QModelIndex current = currentIndex();
    const QModelIndex row = current.isValid() ? current : model()->index(0, 0);
    selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    scrollTo(row);
}

void HistoryTableView::paintEvent(QPaintEvent* event)
{
    MouseSelectionTableView::paintEvent(event);
    if (hasFocus()) {
        drawFocusRing(*viewport());
    }
}

void HistoryTableView::scrollContentsBy(int dx, int dy)
{
    MouseSelectionTableView::scrollContentsBy(dx, dy);
    if (hasFocus()) {
        viewport()->update(); // the ring stays at the edges rather than moving with the rows
    }
}
