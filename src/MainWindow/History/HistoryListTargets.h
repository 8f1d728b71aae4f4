#pragma once

#include "Store/History/History.h"
#include "Store/History/HistoryTraits.h"
#include "Widgets/MenuTargets.h"

#include <QList>
#include <QUuid>

#include <memory>
#include <optional>

class DatabaseWriter;
class HistoryListModel;
class HistoryTableView;
class QMenu;

// Which histories of the main window's history list an action acts on: those a context menu was opened on while
// it shows and its item runs (the clicked row alone when it lies outside the selection, else the selection), held
// by their ids whatever rows come or go meanwhile (MenuTargets); else the selection. Actions take the ids and read
// the histories whole, once, off the interface thread; validation reads nothing: it decides on the traits the
// rows' entries hold, gathered once per change of the selection or of the rows. Main thread only.
class HistoryListTargets final {
public:
    HistoryListTargets(HistoryTableView& table, HistoryListModel& model, std::shared_ptr<DatabaseWriter> database);

    // A context menu opens on that row (-1: on no row): the histories it acts on are taken now, and held until
    // the menu has hidden and its chosen item has run.
    void takeMenuTargets(int clickedRow, QMenu& menu);
    // As a menu opened on that row does, until called again with -1.
    void setClickedRow(int row);
    // Whether a context menu's targets are held.
    bool hasMenuTargets() const { return m_menuTargets.isHeld(); }

    // The current row when it is selected, else the last selected row; -1 without a selection.
    int selectedRow() const;
    // The row of the history a context menu was opened on (-1 when it is no longer listed), else selectedRow().
    int clickedOrSelectedRow() const;
    QList<int> selectedRows() const;
    // The ids of the histories an action acts on: a context menu's targets, else the selected histories'.
    QList<QUuid> targetIDs() const;
    // The rows of those histories that are listed, ascending.
    QList<int> targetRows() const;

    // The ids of the histories at the rows that still exist, in the rows' order.
    QList<QUuid> idsAtRows(const QList<int>& rows) const;
    // The row of that history; -1 when it is not listed.
    int rowOf(const QUuid& id) const;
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

    MenuTargets<QUuid> m_menuTargets;
    mutable std::optional<QList<HistoryTraits>> m_targetTraits;
    mutable std::optional<QList<HistoryTraits>> m_selectedTraits;
};
