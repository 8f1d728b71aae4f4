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
        // By ranges: a select-all of many rows is one range, not an index per cell.
        for (const QItemSelectionRange& range : selection->selection()) {
            if (!range.isValid()) {
                continue;
            }
            for (int row = range.top(); row <= range.bottom(); ++row) {
                rows.append(row);
            }
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
