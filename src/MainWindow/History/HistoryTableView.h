#pragma once

#include "Widgets/MouseSelectionTableView.h"

class QMimeData;

// What the history table asks of its controller. Main thread only, during event handling.
class HistoryTableViewHandler {
public:
    virtual ~HistoryTableViewHandler() = default;

    // A key pressed in the table; true when the controller handled it (the table then does not).
    virtual bool historyTableKeyPressed(const QKeyEvent& event) = 0;
    // A left press on a row at that point of the viewport, before the table selects anything; true when it
    // pressed where one of the row's buttons stands (HistoryRowActions, historyRowButtonRect), which acted: the
    // table then does nothing more.
    virtual bool historyTableRowActionPressed(int row, const QPoint& viewportPosition) = 0;
    // A left press on a row, after the table selected it, at that point of the viewport.
    virtual void historyTableClicked(int row, const QPoint& viewportPosition) = 0;
    // What dragging the row out offers; null: the row cannot be dragged. The caller owns the result.
    virtual QMimeData* historyTableDragData(int row) = 0;
    // Whether content dragged from another program may be dropped (nothing is read from it yet).
    virtual bool historyTableAcceptsDrop(const QMimeData& mimeData) = 0;
    // Hands the dropped content to be recorded as a copy; true when there was something to record.
    virtual bool historyTableDrop(const QMimeData& mimeData) = 0;
    // A context menu asked for at that point of the viewport.
    virtual void historyTableContextMenu(const QPoint& viewportPosition) = 0;
};

// The main window's history table: many rows, each as tall as its picture needs, several selectable, rows dragged out
// as a copy, and drops from other programs taken on the whole table (drags that start in this program are refused).
// Selection follows clicks and keys only, never the pointer; the row under the pointer shows its buttons.
// Reached from the keyboard (Tab, a shortcut, a call), it selects its current row when none is selected (the
// first row when there is no current one), so that keys act at once; while it has the focus it shows a focus
// ring. Main thread only.
class HistoryTableView final : public MouseSelectionTableView {
    Q_OBJECT

public:
    explicit HistoryTableView(QWidget* parent = nullptr);

    // The handler is not owned and must outlive the table or be reset to null first.
    void setHandler(HistoryTableViewHandler* handler) { m_handler = handler; }

protected:
    // Qt's list view lays every row out again on any change of data, since a row's size may have changed. Here
    // a row's size changes only with its entry (its picture), told without naming roles: a change that names
    // its roles, without the size among them (a row's content arriving, its dates or pictures refreshed),
    // repaints the rows alone, where laying out every row of a long list would cost far more.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Typing does not jump to rows: keys are the list's commands.
    void keyboardSearch(const QString&) override { }
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool acceptsDrag(const QDropEvent& event) const;
    void selectCurrentRowUnlessSelected();

    HistoryTableViewHandler* m_handler = nullptr;
};
