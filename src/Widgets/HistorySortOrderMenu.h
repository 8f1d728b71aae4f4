#pragma once

#include "Settings/HistorySortOrder.h"
#include "Store/History/History.h"
#include "Store/Snippet/Snippet.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

class QAction;
class QMenu;

// The history sort order as the lists use it. Main thread only.

// The date a history is placed by: copiedAt for DateCopied, createdAt for DateCreated.
QDateTime sortDate(const History& history, HistorySortOrder order);
// The date a snippet is placed by among histories: lastUsedAt for DateCopied, createdAt for DateCreated.
QDateTime sortDate(const Snippet& snippet, HistorySortOrder order);

// Appends "Date Copied" and "Date Created" to the menu as two exclusive checkable items whose identifiers
// are the raw values ("dateCopied", "dateCreated"); choosing one calls `choose` with its order. Returns the
// two items, in that order.
QList<QAction*> addSortOrderActions(QMenu& menu, std::function<void(HistorySortOrder)> choose);

// The order an item stands for, from its identifier; none for any other item.
std::optional<HistorySortOrder> sortOrderOfAction(const QAction& action);

// Checks the item of the current order and unchecks the other (for a validator to call).
void checkSortOrderAction(QAction& action, HistorySortOrder current);
