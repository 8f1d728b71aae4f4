#pragma once

#include "Widgets/MouseSelectionTableView.h"

#include <functional>

// The paste list's table. It takes the keyboard focus while the list is being driven (so a screen reader
// follows the selected row); its keys go first to the handler the controller sets, and only the ones it
// leaves go to the list's own handling (page and line moves; typing does not search). A context menu asked
// for with the mouse or the keyboard is reported with its row. Main thread only.
class PasteListView final : public MouseSelectionTableView {
    Q_OBJECT

public:
    explicit PasteListView(QWidget* parent = nullptr);

    // Answers whether it handled the key.
    void setKeyHandler(std::function<bool(QKeyEvent&)> handler) { m_keyHandler = std::move(handler); }

    void keyboardSearch(const QString& search) override;

    // Lays the rows out again (their heights depend on the width the model was given).
    void relayoutRows() { scheduleDelayedItemsLayout(); }

signals:
    // The row under the pointer (or, from the keyboard, the selected row; -1 for none) and where the menu goes.
    void contextMenuRequested(int row, const QPoint& globalPosition);
    // The width of the rows changed.
    void rowWidthChanged(int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepScrollBarRoom();

    std::function<bool(QKeyEvent&)> m_keyHandler;
    int m_rowWidth = -1;
};
