#include "MainWindow/History/HistoryListTargets.h"

#include "MainWindow/History/HistoryListData.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryTableView.h"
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

QList<History> HistoryListTargets::historiesAtRows(const QList<int>& rows) const
{
    QList<QUuid> ids;
    ids.reserve(rows.size());
    for (const int row : rows) {
        if (const QUuid id = m_model.idAt(row); !id.isNull()) {
            ids.append(id);
        }
    }
    return fetchHistoriesByID(m_database.get(), ids);
}

std::optional<History> HistoryListTargets::clickedOrSelectedHistory() const
{
    const int row = clickedOrSelectedRow();
    const QList<History> histories = row >= 0 ? historiesAtRows({ row }) : QList<History>();
    return histories.isEmpty() ? std::nullopt : std::optional(histories.first());
}

QList<History> HistoryListTargets::validationHistories(const QList<int>& rows) const
{
    if (rows.size() <= maximumReadForValidation) {
        return historiesAtRows(rows);
    }
    // A very large selection: only the kinds, which the model holds, decide.
    QList<History> kinds;
    kinds.reserve(rows.size());
    for (const int row : rows) {
        History history;
        history.id = m_model.idAt(row);
        history.contentType = m_model.contentTypeAt(row);
        kinds.append(history);
    }
    return kinds;
}
