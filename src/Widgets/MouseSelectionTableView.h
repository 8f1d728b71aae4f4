#pragma once

#include <QListView>

class MenuHighlighting;
class MouseSelectionDelegate;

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

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The rows themselves, before the menu's outline: Qt's list view paints them unless a table lays its rows
    // out itself.
    virtual void paintRows(QPaintEvent* event) { QListView::paintEvent(event); }

private:
    MouseSelectionDelegate* m_delegate = nullptr;
    MenuHighlighting* m_menuHighlighting = nullptr;
    bool m_selectsOnHover = true;
    bool m_selectingOnly = false;
};
