#include "Widgets/ActionTargets.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>

QList<int> clickedOrSelectedRows(int clickedRow, const QList<int>& selectedRows)
{
    QList<int> rows = selectedRows;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (clickedRow >= 0 && !rows.contains(clickedRow)) {
        return { clickedRow };
    }
    return rows;
}

QList<int> selectedRows(const QAbstractItemView& view)
{
    QList<int> rows;
    if (const QItemSelectionModel* selection = view.selectionModel()) {
        for (const QModelIndex& index : selection->selectedIndexes()) {
            rows.append(index.row());
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
