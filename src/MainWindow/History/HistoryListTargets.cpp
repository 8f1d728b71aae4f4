/*
 * Decides which histories an action on the history list works on, either as rows of the table or
 * as history ids. Targets held in m_menuTargets by a context menu or a clicked row take
 * precedence; otherwise the table's selection is used, mapped from rows to ids through the model.
 * Traits for the targets and for the selection are built on first read and cached in two
 * optionals. takeMenuTargets, setClickedRow and selectionOrRowsChanged clear those caches so the
 * next read rebuilds them.
 */
#include "MainWindow/History/HistoryListTargets.h"

#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryTableView.h"
#include "Store/History/HistoriesByID.h"
#include "Widgets/ActionTargets.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <utility>

HistoryListTargets::HistoryListTargets(
    HistoryTableView& table, HistoryListModel& model, std::shared_ptr<DatabaseWriter> database)
    : m_table(table)
    , m_model(model)
    , m_database(std::move(database))
{
}

int HistoryListTargets::selectedRow() const
{
    const QModelIndex current = m_table.currentIndex();
    // The current index counts only while it is selected; with current row 3 unselected and rows 1
    // and 5 selected, the result is the last entry selectedRows() returns.
    if (current.isValid() && m_table.selectionModel()->isSelected(current)) {
        return current.row();
    }
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.last();
}

QList<int> HistoryListTargets::selectedRows() const
{
    return ::selectedRows(m_table);
}

int HistoryListTargets::clickedOrSelectedRow() const
{
    // The clicked history may have left the model since the menu opened, so the row comes from a
    // fresh rowOf lookup rather than the row clicked.
    if (const std::optional<QUuid>& clicked = m_menuTargets.clicked()) {
        return m_model.rowOf(*clicked);
    }
    return selectedRow();
}

QList<QUuid> HistoryListTargets::targetIDs() const
{
    return m_menuTargets.isHeld() ? m_menuTargets.targets() : idsAtRows(selectedRows());
}

QList<int> HistoryListTargets::targetRows() const
{
    if (!m_menuTargets.isHeld()) {
        return selectedRows();
    }
    QList<int> rows;
    for (const QUuid& id : m_menuTargets.targets()) {
        // Held ids whose histories are no longer in the model are dropped, so there can be fewer
        // rows than ids.
        if (const int row = m_model.rowOf(id); row >= 0) {
            rows.append(row);
        }
    }
    // Sorting gives rows in list order whatever order the held ids came in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<QUuid> HistoryListTargets::idsAtRows(const QList<int>& rows) const
{
    QList<QUuid> ids;
    ids.reserve(rows.size());
    for (const int row : rows) {
        // Rows whose id is null are skipped, so the result can be shorter than the rows given.
        if (const QUuid id = m_model.idAt(row); !id.isNull()) {
            ids.append(id);
        }
    }
    return ids;
}

int HistoryListTargets::rowOf(const QUuid& id) const
{
    return m_model.rowOf(id);
}

std::optional<History> HistoryListTargets::clickedOrSelectedHistory() const
{
    const std::optional<QUuid>& clicked = m_menuTargets.clicked();
    const QUuid id = clicked ? *clicked : m_model.idAt(selectedRow());
    // When the id is null, the database is not read at all; a history the database no longer
    // returns also gives nullopt.
    const QList<History> histories = id.isNull() ? QList<History>() : fetchHistoriesByID(m_database.get(), { id });
    return histories.isEmpty() ? std::nullopt : std::optional(histories.first());
}

void HistoryListTargets::takeMenuTargets(int clickedRow, QMenu& menu)
{
    m_menuTargets.take(clickedRow, selectedRows(), [this](int row) {
        const QUuid id = m_model.idAt(row);
        return id.isNull() ? std::nullopt : std::optional(id);
    });
    // Once the menu is done, the targets fall back to the selection, so the cached target traits
    // are dropped then too.
    m_menuTargets.forgetAfter(menu, [this] { m_targetTraits.reset(); });
    m_targetTraits.reset();
}

void HistoryListTargets::setClickedRow(int row)
{
    // A negative row releases the held targets, which makes targetIDs and targetRows follow the
    // selection again.
    if (row < 0) {
        m_menuTargets.forget();
    } else {
        m_menuTargets.take(row, selectedRows(), [this](int at) {
            const QUuid id = m_model.idAt(at);
            return id.isNull() ? std::nullopt : std::optional(id);
        });
    }
    m_targetTraits.reset();
}

const QList<HistoryTraits>& HistoryListTargets::targetTraits() const
{
    // The cache is mutable so that a const read can fill it; it stays until one of the resets.
    if (!m_targetTraits) {
        m_targetTraits = traitsAtRows(targetRows());
    }
    return *m_targetTraits;
}

const QList<HistoryTraits>& HistoryListTargets::selectedTraits() const
{
    if (!m_selectedTraits) {
        m_selectedTraits = traitsAtRows(selectedRows());
    }
    return *m_selectedTraits;
}

void HistoryListTargets::selectionOrRowsChanged()
{
    m_targetTraits.reset();
    m_selectedTraits.reset();
}

QList<HistoryTraits> HistoryListTargets::traitsAtRows(const QList<int>& rows) const
{
    QList<HistoryTraits> traits;
    traits.reserve(rows.size());
    for (const int row : rows) {
        // Uses the same null-id test as idsAtRows, so traits stay in step with the ids for the
        // same rows.
        if (!m_model.idAt(row).isNull()) {
            traits.append(m_model.traitsAt(row));
        }
    }
    return traits;
}
