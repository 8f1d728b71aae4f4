#include "PasteList/PasteListView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

PasteListView::PasteListView(QWidget* parent)
    : MouseSelectionTableView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void PasteListView::keyboardSearch(const QString&)
{
}

void PasteListView::keyPressEvent(QKeyEvent* event)
{
    if (m_keyHandler && m_keyHandler(*event)) {
        event->accept();
        return;
    }
    MouseSelectionTableView::keyPressEvent(event);
}

void PasteListView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        emit contextMenuRequested(indexAt(event->pos()).row(), event->globalPos());
    } else {
        const QModelIndex current = currentIndex();
        const QRect rect = current.isValid() ? visualRect(current) : QRect();
        const QPoint position = rect.isValid() ? rect.bottomLeft() + QPoint(20, 0) : viewport()->rect().center();
        emit contextMenuRequested(current.isValid() ? current.row() : -1, viewport()->mapToGlobal(position));
    }
    event->accept();
}

void PasteListView::resizeEvent(QResizeEvent* event)
{
    MouseSelectionTableView::resizeEvent(event);
    if (viewport()->width() != m_rowWidth) {
        m_rowWidth = viewport()->width();
        emit rowWidthChanged(m_rowWidth);
    }
}
