#pragma once

#include "Store/History/History.h"
#include "Store/History/HistoryTraits.h"

#include <QList>
#include <QUuid>

#include <memory>
#include <optional>

class DatabaseWriter;
class HistoryListModel;
class HistoryTableView;

// Which histories of the main window's history list an action acts on: the row a context menu is open for
// alone when it lies outside the selection, else the selection. Actions take the ids and read the histories
// whole, once, off the interface thread; validation reads nothing: it decides on the traits the rows' entries hold,
// gathered once per change of the selection or of the rows. Main thread only.
class HistoryListTargets final {
public:
    HistoryListTargets(HistoryTableView& table, HistoryListModel& model, std::shared_ptr<DatabaseWriter> database);

    // The row a context menu is open for; -1 without one.
    int clickedRow() const { return m_clickedRow; }
    void setClickedRow(int row);

    // The current row when it is selected, else the last selected row; -1 without a selection.
    int selectedRow() const;
    // The clicked row when there is one, else selectedRow().
    int clickedOrSelectedRow() const { return m_clickedRow >= 0 ? m_clickedRow : selectedRow(); }
    QList<int> selectedRows() const;
    // The clicked row alone when it lies outside the selection, else the selected rows.
    QList<int> targetRows() const;

    // The ids of the histories at the rows that still exist, in the rows' order.
    QList<QUuid> idsAtRows(const QList<int>& rows) const;
    // The row of that history; -1 when it is not listed.
    int rowOf(const QUuid& id) const;
    // The stored histories at the rows that still exist, in the rows' order, read on the calling thread: for one
    // history only (a drag, Edit), the actions read theirs on workers.
    QList<History> historiesAtRows(const QList<int>& rows) const;
    std::optional<History> clickedOrSelectedHistory() const;

    // The traits of the targets and of the selected histories, in the rows' order; kept until the clicked row
    // changes or selectionOrRowsChanged() is called.
    const QList<HistoryTraits>& targetTraits() const;
    const QList<HistoryTraits>& selectedTraits() const;
    // Call when the selection or the rows changed (the model does not tell which row it removed).
    void selectionOrRowsChanged();

private:
    HistoryTableView& m_table;
    HistoryListModel& m_model;
    std::shared_ptr<DatabaseWriter> m_database;
    QList<HistoryTraits> traitsAtRows(const QList<int>& rows) const;

    int m_clickedRow = -1;
    mutable std::optional<QList<HistoryTraits>> m_targetTraits;
    mutable std::optional<QList<HistoryTraits>> m_selectedTraits;
};
