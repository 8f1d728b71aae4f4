#include "MainWindow/History/HistoryListTargets.h"

#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryTableView.h"
#include "Store/History/HistoriesByID.h"
#include "Widgets/ActionTargets.h"

#include <QItemSelectionModel>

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

QList<int> HistoryListTargets::targetRows() const
{
    return clickedOrSelectedRows(m_clickedRow, selectedRows());
}

QList<QUuid> HistoryListTargets::idsAtRows(const QList<int>& rows) const
{
    QList<QUuid> ids;
    ids.reserve(rows.size());
    for (const int row : rows) {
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

QList<History> HistoryListTargets::historiesAtRows(const QList<int>& rows) const
{
    return fetchHistoriesByID(m_database.get(), idsAtRows(rows));
}

std::optional<History> HistoryListTargets::clickedOrSelectedHistory() const
{
    const int row = clickedOrSelectedRow();
    const QList<History> histories = row >= 0 ? historiesAtRows({ row }) : QList<History>();
    return histories.isEmpty() ? std::nullopt : std::optional(histories.first());
}

void HistoryListTargets::setClickedRow(int row)
{
    if (row != m_clickedRow) {
        m_clickedRow = row;
        m_targetTraits.reset();
    }
}

const QList<HistoryTraits>& HistoryListTargets::targetTraits() const
{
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
        if (!m_model.idAt(row).isNull()) {
            traits.append(m_model.traitsAt(row));
        }
    }
    return traits;
}
