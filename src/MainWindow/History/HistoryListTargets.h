#pragma once

#include "Store/History/History.h"

#include <QList>

#include <memory>
#include <optional>

class DatabaseWriter;
class HistoryListModel;
class HistoryTableView;

// Which histories of the main window's history list an action acts on: the row a context menu is open for
// alone when it lies outside the selection, else the selection. Actions read the histories whole; validation
// reads them only up to a limit and decides on the kinds beyond. Main thread only.
class HistoryListTargets final {
public:
    // Past this many targets the menus and toolbar decide on the kinds alone, without reading the histories.
    static constexpr qsizetype maximumReadForValidation = 1000;

    HistoryListTargets(HistoryTableView& table, HistoryListModel& model, std::shared_ptr<DatabaseWriter> database);

    // The row a context menu is open for; -1 without one.
    int clickedRow() const { return m_clickedRow; }
    void setClickedRow(int row) { m_clickedRow = row; }

    // The current row when it is selected, else the last selected row; -1 without a selection.
    int selectedRow() const;
    // The clicked row when there is one, else selectedRow().
    int clickedOrSelectedRow() const { return m_clickedRow >= 0 ? m_clickedRow : selectedRow(); }
    QList<int> selectedRows() const;
    // The clicked row alone when it lies outside the selection, else the selected rows.
    QList<int> targetRows() const;

    // The stored histories at the rows that still exist, in the rows' order.
    QList<History> historiesAtRows(const QList<int>& rows) const;
    QList<History> clickedOrSelectedHistories() const { return historiesAtRows(targetRows()); }
    std::optional<History> clickedOrSelectedHistory() const;
    QList<History> selectedHistories() const { return historiesAtRows(selectedRows()); }
    // The histories at the rows as far as deciding what applies needs them (see maximumReadForValidation).
    QList<History> validationHistories(const QList<int>& rows) const;

private:
    HistoryTableView& m_table;
    HistoryListModel& m_model;
    std::shared_ptr<DatabaseWriter> m_database;
    int m_clickedRow = -1;
};
