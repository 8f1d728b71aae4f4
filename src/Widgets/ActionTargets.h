#pragma once

#include <QList>

class QAbstractItemView;

// Which rows an action acts on, the same in every list: the clicked row (the row a context menu was opened
// on) alone when it lies outside the selection; the whole selection when it is part of it; the selection
// when no row was clicked (clickedRow -1). Ascending, each once.
QList<int> clickedOrSelectedRows(int clickedRow, const QList<int>& selectedRows);

// The view's selected rows, ascending.
QList<int> selectedRows(const QAbstractItemView& view);
