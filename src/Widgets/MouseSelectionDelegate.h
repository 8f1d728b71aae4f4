#pragma once

class MouseSelectionTableView;

// What a MouseSelectionTableView asks and tells its window. Main thread only, during event handling.
class MouseSelectionDelegate {
public:
    virtual ~MouseSelectionDelegate() = default;

    // A mouse press over a row (row >= 0), after the table's own handling selected it. The modifiers that
    // choose what a click does are the ones held now: QGuiApplication::queryKeyboardModifiers().
    virtual void mouseSelectionTableViewDidClickRow(MouseSelectionTableView& table, int row) = 0;

    // Asked before the row under the pointer is selected by hovering; false leaves the selection as it is
    // (while a preview opens, or while the list animates).
    virtual bool mouseSelectionTableViewShouldSelectRow(MouseSelectionTableView& table) = 0;
};
