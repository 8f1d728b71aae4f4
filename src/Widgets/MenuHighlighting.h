#pragma once

#include <QColor>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRectF>
#include <QTimer>

#include <optional>

class QAbstractItemView;
class QMenu;
class QPainter;

// The outline that marks the row a context menu belongs to, in place of a selection: the accent colour 1
// pixel inside the row's left and right edges when the row is not selected, white 2 pixels inside every
// edge when it is (on the accent-coloured selection), 2 pixels wide either way. Nothing is drawn while the
// table is being resized: X11 says nothing of a live resize, so a resize counts as live until 250 ms after
// the last one. Main thread only; a child of its table.
class MenuHighlighting final : public QObject {
    Q_OBJECT

public:
    struct Outline {
        QRectF rect; // the rectangle the 2-pixel line is centred on, in viewport coordinates
        QColor color;
        qreal lineWidth = 2;
    };

    explicit MenuHighlighting(QAbstractItemView* table);

    QAbstractItemView* tableView() const { return m_table; }

    // The row outlined; -1 for none. Repaints the table. The outline stays on the record of that row while rows
    // come or go, and goes with it.
    int highlightedRow() const { return m_index.isValid() ? m_index.row() : -1; }
    void setHighlightedRow(int row);

    // Outlines the row until the menu hides: call it just before the menu is shown.
    void highlightRowWhileMenuShows(int row, QMenu& menu);

    // What is drawn for the row: none without a table, during a live resize, or for a row that is not on
    // screen.
    std::optional<Outline> outlineForRow(int row) const;
    void drawContextMenuHighlight(QPainter& painter, int row) const;

    bool isInLiveResize() const { return m_liveResize.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void repaint();

    QPointer<QAbstractItemView> m_table;
    QPersistentModelIndex m_index;
    QTimer m_liveResize;
};
