#pragma once

#include "Widgets/MouseSelectionTableView.h"
#include "Widgets/RowHeights.h"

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
//
// The table lays its rows out itself (RowHeights), one under the other, each as wide as the viewport: Qt's list
// view measures every row again whenever a row comes or goes, which at 100,000 histories is most of what a copy
// made with the window open costs. Here a row inserted or removed is measured alone, and the whole list only
// when the rows are reordered or reset, or the width changes. A row's size changes only with its entry (its
// picture), told without naming roles: a change that names its roles, without the size among them (a row's
// content arriving, its dates or pictures refreshed), repaints the rows alone.
class HistoryTableView final : public MouseSelectionTableView {
    Q_OBJECT

public:
    explicit HistoryTableView(QWidget* parent = nullptr);

    // The handler is not owned and must outlive the table or be reset to null first.
    void setHandler(HistoryTableViewHandler* handler) { m_handler = handler; }

    void setModel(QAbstractItemModel* model) override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;
    void reset() override;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QSize viewportSizeHint() const override;
    bool viewportEvent(QEvent* event) override;
    void paintRows(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Typing does not jump to rows: keys are the list's commands.
    void keyboardSearch(const QString&) override { }
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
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
    // The rows removed from the model, once it no longer holds them.
    void rowsRemovedFromModel(const QModelIndex& parent, int start, int end);
    // Rows the model moved (a history copied again goes to the top): their heights move with them.
    void rowsMovedInModel(const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row);
    // Lays the rows out now when the layout does not match the model's rows (a reorder or reset not laid out yet).
    void ensureLaidOut() const;
    void forgetLayout();
    std::vector<int> measuredHeights(int first, int last) const;
    QModelIndex indexOfRow(int row) const;
    // Where the row stands in the viewport.
    QRect rowRect(int row) const;
    void moveShownRows(int top, int distance);

    HistoryTableViewHandler* m_handler = nullptr;
    RowHeights m_rows;
    // False from a reorder, reset or width change until the next whole layout.
    bool m_laidOut = false;
    // The heights already follow the rows of a move, until the layout it asks for: nothing to measure again.
    bool m_heightsMoved = false;
    QList<QMetaObject::Connection> m_modelConnections;
    // The row under the pointer, as the pointer last moved; painted as hovered.
    QPersistentModelIndex m_hovered;
};
