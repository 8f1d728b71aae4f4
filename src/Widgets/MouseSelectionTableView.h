#pragma once

#include <QListView>
#include <QMimeData>
#include <QPersistentModelIndex>

#include <memory>

class MenuHighlighting;
class MouseSelectionDelegate;
class RowDragSource;

// The list of every panel and of the main window: one column of rows, one selection, drawn by the
// window's item delegate. While hover selection is on (the default), the row under the pointer becomes the
// selected and current row as the pointer moves over it (without scrolling), unless the delegate says no;
// keyboard and hover act on the same selection, the last one wins. A left press on a row is reported to the
// delegate after the list's own handling; a press below the last row selects and reports nothing. Other
// buttons neither select nor report: a context menu's row (indexAt of the menu's position) is outlined by
// menuHighlighting() instead. A held Delete acts once: its repeats reach neither the list's keys nor a Delete
// shortcut of its window. Main thread only.
class MouseSelectionTableView : public QListView {
    Q_OBJECT

public:
    explicit MouseSelectionTableView(QWidget* parent = nullptr);
    ~MouseSelectionTableView() override;

    // The delegate is not owned and must outlive the table or be reset to null first.
    MouseSelectionDelegate* mouseSelectionDelegate() const { return m_delegate; }
    void setMouseSelectionDelegate(MouseSelectionDelegate* delegate) { m_delegate = delegate; }

    // Off for lists whose selection follows clicks only (the main window's history list).
    bool selectsOnHover() const { return m_selectsOnHover; }
    void setSelectsOnHover(bool selects) { m_selectsOnHover = selects; }

    // Selects the row at a point of the viewport as hovering does: asks the delegate, selects exactly that
    // row and makes it current, and does not scroll. Nothing when no row is there.
    void selectRowUnderMouse(const QPoint& viewportPosition);

    // Selects exactly that row and makes it current, whatever modifiers are held, and makes it the row a
    // Shift+click or Shift+arrow extends from: a selection the program moves is where the user goes on from.
    // Does not scroll. Nothing for an invalid index.
    void selectOnly(const QModelIndex& index);

    // The outline of the row a context menu is open for, made on first use.
    MenuHighlighting& menuHighlighting();

    // Rows dragged out to other programs carry what the source reads for them off the interface thread: a press
    // on a row tells the source, and a drag the pointer asks for starts with the row's data once the source has
    // it, if the button is still held by then; released before, there is no drag. While a drag waits, moving the
    // pointer selects nothing. The source is not owned and must outlive the table or be reset to null first.
    void setDragSource(RowDragSource* source) { m_dragSource = source; }
    // Whether a drag the pointer asked for waits for its data.
    bool isDragWaiting() const { return m_dragWaiting; }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent* event) override;
    // The rows themselves, before the menu's outline: Qt's list view paints them unless a table lays its rows
    // out itself.
    virtual void paintRows(QPaintEvent* event) { QListView::paintEvent(event); }

private:
    // Starts the drag of the row's data, unless the press it came from ended.
    void dragDataArrived(quint64 drag, std::unique_ptr<QMimeData> carried);

    MouseSelectionDelegate* m_delegate = nullptr;
    RowDragSource* m_dragSource = nullptr;
    // The row last pressed, and the drags asked for (the last one alone may start).
    QPersistentModelIndex m_pressed;
    quint64 m_dragRequest = 0;
    bool m_dragWaiting = false;
    MenuHighlighting* m_menuHighlighting = nullptr;
    bool m_selectsOnHover = true;
    bool m_selectingOnly = false;
};
