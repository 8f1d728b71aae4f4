#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>

class QMimeData;

// The sidebar's outline. A press on a section header expands or collapses it, or, on its add button, asks
// for a new item of that section; the headers are never selected. Only the primary button selects a row. Drags are
// offered to `canDrop` row by row (the row under the pointer, never between rows) and dropped through `acceptDrop`; a
// refused drop ends the drag as refused. Tab reaches it; it shows a focus ring while it has the focus. Main thread
// only.
class SidebarOutlineView final : public QTreeView {
    Q_OBJECT

public:
    explicit SidebarOutlineView(QWidget* parent = nullptr);

    // Whether a drag of that data from that source may be dropped on the row; and the drop itself.
    std::function<bool(const QMimeData& mime, const QObject* source, const QModelIndex& row)> canDrop;
    std::function<bool(const QMimeData& mime, const QObject* source, const QModelIndex& row)> acceptDrop;
    // The add button of a section header was pressed.
    std::function<void(const QModelIndex& section)> addFromSection;

    // The row a drag is over and may be dropped on; invalid while none.
    QModelIndex dropTarget() const { return m_dropTarget; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void setDropTarget(const QModelIndex& row);

    QPersistentModelIndex m_dropTarget;
};
