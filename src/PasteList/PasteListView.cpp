#include "PasteList/PasteListView.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

PasteListView::PasteListView(QWidget* parent)
    : MouseSelectionTableView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // The scroll bar shows only when the rows do not fit. Hidden, its room stays empty, so that the rows keep
    // their width (and with it their line breaks and thumbnails) whether it comes or goes.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt shows and hides the bar's container, not the bar.
    verticalScrollBar()->parentWidget()->installEventFilter(this);
    keepScrollBarRoom();
}

bool PasteListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar()->parentWidget()
        && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        keepScrollBarRoom();
    }
    return MouseSelectionTableView::eventFilter(watched, event);
}

void PasteListView::keepScrollBarRoom()
{
    const QScrollBar* bar = verticalScrollBar();
    const int room = bar->isVisibleTo(this) ? 0 : bar->sizeHint().width();
    if (viewportMargins().right() != room) {
        setViewportMargins(0, 0, room, 0);
    }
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
