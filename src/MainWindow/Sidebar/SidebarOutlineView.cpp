#include "MainWindow/Sidebar/SidebarOutlineView.h"

#include "Extensions/NamedColor.h"
#include "MainWindow/Sidebar/SidebarModel.h"
#include "MainWindow/Sidebar/SidebarRowDelegate.h"
#include "Widgets/FocusRing.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

SidebarOutlineView::SidebarOutlineView(QWidget* parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(8);
    setUniformRowHeights(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus); // Tab reaches the lists and folders
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    setExpandsOnDoubleClick(false);
    setItemDelegate(new SidebarRowDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void SidebarOutlineView::mousePressEvent(QMouseEvent* event)
{
    // Only the primary button chooses a list: a secondary press opens the context menu of the row under it (a
    // context menu event of its own) and leaves the window on the list it shows.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex row = indexAt(event->position().toPoint());
    if (!row.data(SidebarModel::IsSectionRole).toBool()) {
        QTreeView::mousePressEvent(event);
        return;
    }
    event->accept();
    // The History header has no add button: a press anywhere on it toggles it, as on the others.
    if (SidebarRowDelegate::hasAddButton(row)
        && SidebarRowDelegate::addButtonRect(visualRect(row)).contains(event->position().toPoint()) && addFromSection) {
        addFromSection(row);
        return;
    }
    setExpanded(row, !isExpanded(row));
}

void SidebarOutlineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void SidebarOutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // A second press on a header toggles it again rather than doing what a double click on a row does.
    if (indexAt(event->position().toPoint()).data(SidebarModel::IsSectionRole).toBool()) {
        mousePressEvent(event);
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void SidebarOutlineView::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepted here so that the moves arrive; each row says itself whether it takes the drop.
    event->acceptProposedAction();
}

void SidebarOutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    const QModelIndex row = indexAt(event->position().toPoint());
    if (row.isValid() && canDrop && canDrop(*event->mimeData(), event->source(), row)) {
        setDropTarget(row);
        event->setDropAction(Qt::CopyAction);
        event->accept(visualRect(row));
    } else {
        setDropTarget({});
        event->ignore();
    }
}

void SidebarOutlineView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget({});
    event->accept();
}

void SidebarOutlineView::dropEvent(QDropEvent* event)
{
    const QModelIndex row = indexAt(event->position().toPoint());
    setDropTarget({});
    if (row.isValid() && acceptDrop && acceptDrop(*event->mimeData(), event->source(), row)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void SidebarOutlineView::setDropTarget(const QModelIndex& row)
{
    if (row == m_dropTarget) {
        return;
    }
    m_dropTarget = row;
    viewport()->update();
}

void SidebarOutlineView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (hasFocus()) {
        drawFocusRing(*viewport());
    }
    if (!m_dropTarget.isValid()) {
        return;
    }
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(namedColor(NamedColor::Accent, palette()), 2);
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(visualRect(m_dropTarget)).adjusted(1, 1, -1, -1), 4, 4);
}

void SidebarOutlineView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void SidebarOutlineView::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void SidebarOutlineView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    if (hasFocus()) {
        viewport()->update(); // the ring stays at the edges rather than moving with the rows
    }
}
