#include "MainWindow/History/HistoryTableView.h"

#include "Widgets/FocusRing.h"
#include "Widgets/SteadyScrollBar.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <optional>

HistoryTableView::HistoryTableView(QWidget* parent)
    : MouseSelectionTableView(parent)
{
    setSelectsOnHover(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows of pictures are taller; every row's height comes from what the model holds, never from a read.
    setUniformItemSizes(false);
    setAlternatingRowColors(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A copy adds a row and so grows the range on every copy, mostly without moving the handle.
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setFrameShape(QFrame::NoFrame);
}

// A list that flows top to bottom lays its rows out again when its height changes, not its width: rows would
// keep the old width, and the buttons at their right end would leave the view.
void HistoryTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event); // past QListView's layout of its own
    if (event->size().width() != event->oldSize().width()) {
        forgetLayout();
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
    selectOnly(row);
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
    viewport()->scroll(dx, dy);
    if (hasFocus()) {
        viewport()->update(); // the ring stays at the edges rather than moving with the rows
    }
}

// MARK: Layout

void HistoryTableView::setModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_modelConnections)) {
        disconnect(connection);
    }
    m_modelConnections.clear();
    forgetLayout();
    if (model) {
        // Connected ahead of the view's own handlers, which may ask for rows' rectangles once the rows have gone.
        m_modelConnections = {
            connect(model, &QAbstractItemModel::rowsRemoved, this, &HistoryTableView::rowsRemovedFromModel),
            connect(model, &QAbstractItemModel::rowsMoved, this, &HistoryTableView::rowsMovedInModel),
            connect(model, &QAbstractItemModel::layoutChanged, this, &HistoryTableView::forgetLayout),
            connect(model, &QAbstractItemModel::modelReset, this, &HistoryTableView::forgetLayout),
        };
    }
    MouseSelectionTableView::setModel(model);
}

void HistoryTableView::forgetLayout()
{
    m_laidOut = false;
    m_heightsMoved = false;
    scheduleDelayedItemsLayout();
}

void HistoryTableView::rowsMovedInModel(
    const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row)
{
    const int count = model() ? model()->rowCount(rootIndex()) : 0;
    if (parent != rootIndex() || destination != rootIndex() || !m_laidOut || m_rows.count() != count) {
        forgetLayout();
        return;
    }
    std::vector<int> heights;
    for (int moved = start; moved <= end; ++moved) {
        heights.push_back(m_rows.height(moved));
    }
    m_rows.erase(start, end);
    // `row` counts the rows before the move: past the moved ones, it stands that many higher once they are out.
    m_rows.insert(row > end ? row - (end - start + 1) : row, heights);
    // The view lays itself out after a move; the heights need no measuring for it.
    m_heightsMoved = true;
    viewport()->update();
}

void HistoryTableView::reset()
{
    MouseSelectionTableView::reset();
    forgetLayout();
}

void HistoryTableView::doItemsLayout()
{
    const int count = model() ? model()->rowCount(rootIndex()) : 0;
    if (!std::exchange(m_heightsMoved, false) || !m_laidOut || m_rows.count() != count) {
        m_rows.assign(measuredHeights(0, count - 1));
    }
    m_laidOut = true;
    QAbstractItemView::doItemsLayout(); // past QListView's layout of its own
}

void HistoryTableView::ensureLaidOut() const
{
    const int count = model() ? model()->rowCount(rootIndex()) : 0;
    if (!m_laidOut || m_rows.count() != count) {
        const_cast<HistoryTableView*>(this)->doItemsLayout();
    }
}

std::vector<int> HistoryTableView::measuredHeights(int first, int last) const
{
    std::vector<int> heights;
    if (!model() || first > last) {
        return heights;
    }
    heights.reserve(std::size_t(last - first + 1));
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = indexOfRow(row);
        const QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
        heights.push_back(delegate ? std::max(0, delegate->sizeHint(option, index).height()) : 0);
    }
    return heights;
}

QModelIndex HistoryTableView::indexOfRow(int row) const
{
    return model() ? model()->index(row, modelColumn(), rootIndex()) : QModelIndex();
}

QRect HistoryTableView::rowRect(int row) const
{
    if (row < 0 || row >= m_rows.count()) {
        return {};
    }
    return { -horizontalOffset(), m_rows.top(row) - verticalOffset(), viewport()->width(), m_rows.height(row) };
}

void HistoryTableView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    const int count = model() ? model()->rowCount(rootIndex()) : 0;
    if (parent != rootIndex() || (m_laidOut && m_rows.count() == count)) {
        // Not a row of this list, or laid out already by someone who asked for a row's place first.
    } else if (m_laidOut && m_rows.count() + (end - start + 1) == count) {
        m_rows.insert(start, measuredHeights(start, end));
        QAbstractItemView::rowsInserted(parent, start, end); // past QListView's layout of every row
        const int top = m_rows.top(start);
        moveShownRows(top, m_rows.top(end + 1) - top);
        viewport()->update(rowRect(start - 1)); // a row that was last gets its separator
        updateGeometries();
        return;
    } else {
        forgetLayout();
    }
    QAbstractItemView::rowsInserted(parent, start, end); // past QListView's layout of every row
    updateGeometries();
    viewport()->update();
}

void HistoryTableView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // The rows still stand where they were until the model has removed them.
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end); // past QListView's layout of every row
}

void HistoryTableView::rowsRemovedFromModel(const QModelIndex& parent, int start, int end)
{
    if (parent != rootIndex()) {
        return;
    }
    if (m_laidOut && model() && m_rows.count() - (end - start + 1) == model()->rowCount(rootIndex())) {
        const int top = m_rows.top(start);
        const int height = m_rows.top(end + 1) - top;
        m_rows.erase(start, end);
        moveShownRows(top, -height);
        viewport()->update(rowRect(m_rows.count() - 1)); // the row now last loses its separator
    } else {
        forgetLayout();
        viewport()->update();
    }
    updateGeometries();
}

// The rows from `top` down (in the list's coordinates) moved by `distance` pixels: what the viewport shows of
// them is moved rather than painted again, and only what that uncovers is painted. A copy adds a row at the top
// and the oldest one goes far below: most of what a copy made with the window open would cost is painting every
// row shown again. Rows are painted from their record and state alone, never from their place, except for the
// separator under every row but the last, which the callers repaint.
void HistoryTableView::moveShownRows(int top, int distance)
{
    const QRect area = viewport()->rect();
    const int from = std::max(top - verticalOffset(), 0);
    if (distance == 0 || from >= area.height()) {
        return; // below what is shown
    }
    if (hasFocus()) {
        viewport()->update(); // the ring stays at the edges rather than moving with the rows
        return;
    }
    const QRect moved(area.left(), from, area.width(), area.height() - from);
    viewport()->scroll(0, distance, moved);
    // Widgets over the rows (the buttons of the row under the pointer) stay where they are, but their pixels
    // were moved with the rows. The row they covered and the one that comes under them are painted again across
    // the whole width: a row's text ends in "…" before what covers it, and runs on where nothing does.
    for (QObject* object : viewport()->children()) {
        const auto* child = qobject_cast<QWidget*>(object);
        if (child && child->isVisible() && child->geometry().intersects(moved)) {
            const QRect band(area.left(), child->geometry().top(), area.width(), child->geometry().height());
            viewport()->update(band.translated(0, distance));
            viewport()->update(band);
        }
    }
}

void HistoryTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if ((roles.isEmpty() || roles.contains(Qt::SizeHintRole)) && m_laidOut && topLeft.isValid() && bottomRight.isValid()
        && topLeft.parent() == rootIndex() && bottomRight.row() < m_rows.count()) {
        const std::vector<int> heights = measuredHeights(topLeft.row(), bottomRight.row());
        bool resized = false;
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            resized = m_rows.set(row, heights[std::size_t(row - topLeft.row())]) || resized;
        }
        if (resized) {
            updateGeometries();
            viewport()->update(); // the rows below moved
        }
    }
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles); // past QListView's layout of every row
}

void HistoryTableView::updateGeometries()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(m_rows.count() > 0 && m_rows.height(0) > 0 ? m_rows.height(0) : 20);
    bar->setRange(0, std::max(0, m_rows.total() - viewport()->height()));
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries(); // past QListView's, which reads its own layout
}

QSize HistoryTableView::viewportSizeHint() const
{
    ensureLaidOut();
    return { viewport()->width(), m_rows.total() };
}

int HistoryTableView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int HistoryTableView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

QRect HistoryTableView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn()) {
        return {};
    }
    ensureLaidOut();
    return rowRect(index.row());
}

QModelIndex HistoryTableView::indexAt(const QPoint& point) const
{
    ensureLaidOut();
    if (point.x() < 0 || point.x() >= viewport()->width()) {
        return {};
    }
    const int row = m_rows.rowAt(point.y() + verticalOffset());
    return row >= 0 ? indexOfRow(row) : QModelIndex();
}

void HistoryTableView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const QRect rect = visualRect(index);
    if (!rect.isValid()) {
        return;
    }
    const QRect area = viewport()->rect();
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    int value = verticalScrollBar()->value();
    if (hint == PositionAtTop || above) {
        value += rect.top();
    } else if (hint == PositionAtBottom || below) {
        value += std::min(rect.top(), rect.bottom() - area.height() + 1);
    } else if (hint == PositionAtCenter) {
        value += rect.top() - (area.height() - rect.height()) / 2;
    }
    verticalScrollBar()->setValue(value);
}

QModelIndex HistoryTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    ensureLaidOut();
    const int count = m_rows.count();
    if (count == 0) {
        return {};
    }
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        return indexOfRow(0);
    }
    const int row = current.row();
    // A page away: the row a viewport's height above or below the middle of the current one.
    const auto pageAway = [&](int direction) {
        const int middle = m_rows.top(row) + m_rows.height(row) / 2;
        const int target = m_rows.rowAt(middle + direction * viewport()->height());
        return target >= 0 ? target : (direction < 0 ? 0 : count - 1);
    };
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        return indexOfRow(std::max(row - 1, 0));
    case MoveDown:
    case MoveNext:
        return indexOfRow(std::min(row + 1, count - 1));
    case MoveHome:
        return indexOfRow(0);
    case MoveEnd:
        return indexOfRow(count - 1);
    case MovePageUp:
        return indexOfRow(pageAway(-1));
    case MovePageDown:
        return indexOfRow(pageAway(1));
    case MoveLeft:
    case MoveRight:
        break;
    }
    return current;
}

void HistoryTableView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel() || !model()) {
        return;
    }
    ensureLaidOut();
    const QRect area = rect.normalized();
    const int offset = verticalOffset();
    const int total = m_rows.total();
    const int top = std::max(area.top() + offset, 0);
    const int bottom = std::min(area.bottom() + offset, total - 1);
    const int first = m_rows.rowAt(top);
    const int last = m_rows.rowAt(bottom);
    if (first < 0 || last < first || area.right() < 0 || area.left() >= viewport()->width()) {
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    selectionModel()->select(QItemSelection(indexOfRow(first), indexOfRow(last)), command);
}

QRegion HistoryTableView::visualRegionForSelection(const QItemSelection& selection) const
{
    ensureLaidOut();
    QRegion region;
    const int offset = verticalOffset();
    const int height = viewport()->height();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex()) {
            continue;
        }
        const int top = std::max(m_rows.top(range.top()) - offset, 0);
        const int bottom = std::min(m_rows.top(range.bottom() + 1) - offset, height);
        if (bottom > top) {
            region += QRect(0, top, viewport()->width(), bottom - top);
        }
    }
    return region;
}

// Screen readers hear of the current and selected rows by their place among the rows, which here is their row.
void HistoryTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous); // past QListView's look-up in its own layout
}

void HistoryTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (QAccessible::isActive()) {
        if (!selected.isEmpty()) {
            QAccessibleEvent event(this, QAccessible::SelectionAdd);
            event.setChild(selected.first().top());
            QAccessible::updateAccessibility(&event);
        }
        if (!deselected.isEmpty()) {
            QAccessibleEvent event(this, QAccessible::SelectionRemove);
            event.setChild(deselected.first().top());
            QAccessible::updateAccessibility(&event);
        }
    }
    QAbstractItemView::selectionChanged(selected, deselected); // past QListView's look-up in its own layout
}

bool HistoryTableView::viewportEvent(QEvent* event)
{
    std::optional<QModelIndex> hovered;
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        hovered = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::MouseMove:
        hovered = indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        hovered = QModelIndex();
        break;
    default:
        break;
    }
    if (hovered && *hovered != m_hovered) {
        viewport()->update(visualRect(m_hovered));
        m_hovered = *hovered;
        viewport()->update(visualRect(m_hovered));
    }
    return MouseSelectionTableView::viewportEvent(event);
}

void HistoryTableView::paintRows(QPaintEvent* event)
{
    if (!model()) {
        return;
    }
    ensureLaidOut();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const bool enabled = state.testFlag(QStyle::State_Enabled);
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QModelIndex hovered = m_hovered;
    const QRect area = event->rect();
    QPainter painter(viewport());
    for (int row = m_rows.rowAt(area.top() + verticalOffset()); row >= 0 && row < m_rows.count(); ++row) {
        const QRect rect = rowRect(row);
        if (rect.top() > area.bottom()) {
            break;
        }
        // The region can be far smaller than its bounding rectangle: a row that comes at the top, and the buttons
        // over the row under the pointer further down.
        if (rect.height() == 0 || !event->region().intersects(rect)) {
            continue;
        }
        const QModelIndex index = indexOfRow(row);
        option.rect = rect;
        option.state = state;
        if (selectionModel() && selectionModel()->isSelected(index)) {
            option.state |= QStyle::State_Selected;
        }
        if (enabled) {
            const bool rowEnabled = model()->flags(index).testFlag(Qt::ItemIsEnabled);
            option.state.setFlag(QStyle::State_Enabled, rowEnabled);
            option.palette.setCurrentColorGroup(rowEnabled ? QPalette::Normal : QPalette::Disabled);
        }
        option.state.setFlag(QStyle::State_HasFocus, focus && index == current);
        option.state.setFlag(QStyle::State_MouseOver, index == hovered);
        if (QAbstractItemDelegate* delegate = itemDelegateForIndex(index)) {
            delegate->paint(&painter, option, index);
        }
    }
}
