#include "Widgets/MouseSelectionTableView.h"

#include "Widgets/MenuHighlighting.h"
#include "Widgets/MouseSelectionDelegate.h"
#include "Widgets/RowDragSource.h"

#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>

MouseSelectionTableView::MouseSelectionTableView(QWidget* parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

MouseSelectionTableView::~MouseSelectionTableView() = default;

void MouseSelectionTableView::selectRowUnderMouse(const QPoint& viewportPosition)
{
    if (m_delegate && !m_delegate->mouseSelectionTableViewShouldSelectRow(*this)) {
        return;
    }
    const QModelIndex index = indexAt(viewportPosition);
    if (!index.isValid() || !selectionModel()
        || (index == currentIndex() && selectionModel()->isSelected(index)
            && selectionModel()->selectedIndexes().size() == 1)) {
        return;
    }
    // A current row that changes scrolls it into view; a row being pointed at is in view already, and
    // scrolling under the pointer would select the next row.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setAutoScroll(scrolls);
}

void MouseSelectionTableView::selectOnly(const QModelIndex& index)
{
    if (!index.isValid() || !selectionModel()) {
        return;
    }
    // Through the view, which alone moves the row Shift extends from; its command, which would read the
    // modifiers held (the Ctrl of the paste list's Ctrl+N toggles), is ClearAndSelect meanwhile.
    const QScopedValueRollback selecting(m_selectingOnly, true);
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false); // the caller scrolls as it needs
    setCurrentIndex(index);
    setAutoScroll(scrolls);
}

QItemSelectionModel::SelectionFlags MouseSelectionTableView::selectionCommand(
    const QModelIndex& index, const QEvent* event) const
{
    if (m_selectingOnly) {
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return QListView::selectionCommand(index, event);
}

MenuHighlighting& MouseSelectionTableView::menuHighlighting()
{
    if (!m_menuHighlighting) {
        m_menuHighlighting = new MenuHighlighting(this);
    }
    return *m_menuHighlighting;
}

bool MouseSelectionTableView::event(QEvent* event)
{
    // Deleting selects the row that takes the deleted one's place, so each repeat of a held key would delete the
    // next row, and nothing asks first: the repeats are taken here, ahead of the list's keys, and asked for as
    // keys (the override) so that no shortcut of the window acts on them either.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() && key->matches(QKeySequence::Delete)) {
            event->accept();
            return true;
        }
    }
    return QListView::event(event);
}

bool MouseSelectionTableView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Enter && m_selectsOnHover) {
        selectRowUnderMouse(static_cast<QEnterEvent*>(event)->position().toPoint());
    }
    return QListView::viewportEvent(event);
}

void MouseSelectionTableView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragWaiting) {
        event->accept(); // the drag starts where the pointer is once its data is in; nothing is selected meanwhile
        return;
    }
    QListView::mouseMoveEvent(event);
    if (m_selectsOnHover && event->buttons() == Qt::NoButton) {
        selectRowUnderMouse(event->position().toPoint());
    }
}

void MouseSelectionTableView::mousePressEvent(QMouseEvent* event)
{
    // A secondary press only opens the context menu (a QContextMenuEvent of its own): the menu acts on the
    // row under it, which is outlined, not selected.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex pressed = indexAt(event->position().toPoint());
    m_dragWaiting = false;
    m_pressed = pressed;
    if (pressed.isValid() && m_dragSource) {
        m_dragSource->rowPressed(pressed.row());
    }
    QListView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && m_delegate) {
        m_delegate->mouseSelectionTableViewDidClickRow(*this, index.row());
    }
}

void MouseSelectionTableView::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragWaiting = false; // a drag still waiting for its data is not started
    QListView::mouseReleaseEvent(event);
}

void MouseSelectionTableView::startDrag(Qt::DropActions supportedActions)
{
    if (!m_dragSource) {
        QListView::startDrag(supportedActions);
        return;
    }
    const QModelIndex row = m_pressed.isValid() ? QModelIndex(m_pressed) : currentIndex();
    if (!row.isValid()) {
        return;
    }
    const quint64 drag = ++m_dragRequest;
    m_dragWaiting = true;
    m_dragSource->dragData(row.row(), [view = QPointer(this), drag](std::unique_ptr<QMimeData> carried) {
        if (view) {
            view->dragDataArrived(drag, std::move(carried));
        }
    });
}

void MouseSelectionTableView::dragDataArrived(quint64 drag, std::unique_ptr<QMimeData> carried)
{
    if (drag != m_dragRequest || !m_dragWaiting) {
        return; // the press ended, or another drag was asked for
    }
    m_dragWaiting = false;
    if (!carried || !QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)) {
        return;
    }
    auto* dragged = new QDrag(this);
    dragged->setMimeData(carried.release());
    dragged->exec(Qt::CopyAction, Qt::CopyAction);
}

void MouseSelectionTableView::paintEvent(QPaintEvent* event)
{
    paintRows(event);
    if (m_menuHighlighting && m_menuHighlighting->highlightedRow() >= 0) {
        QPainter painter(viewport());
        m_menuHighlighting->drawContextMenuHighlight(painter, m_menuHighlighting->highlightedRow());
    }
}
