#pragma once

#include <QMimeData>

#include <functional>
#include <memory>

// Where a list's rows dragged out get what they carry when it is read off the interface thread
// (MouseSelectionTableView::setDragSource). Main thread only.
class RowDragSource {
public:
    // Takes what a drag of the row carries; null when the row cannot be dragged.
    using Ready = std::function<void(std::unique_ptr<QMimeData> carried)>;

    virtual ~RowDragSource() = default;

    // A left press on the row: what a drag of it would carry may start being read.
    virtual void rowPressed(int row) = 0;
    // Hands `ready` what a drag of the row carries, once, on the main thread: at once when it has been read, else
    // as soon as it has. A later call replaces a `ready` still waiting.
    virtual void dragData(int row, Ready ready) = 0;
};
