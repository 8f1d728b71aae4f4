#pragma once

#include "Database/Request.h"
#include "Database/SqlStatement.h"
#include "Settings/HistorySortOrder.h"
#include "Store/History/History.h"

#include <QList>
#include <QString>

class Database;

// The first page of a search over every history, newest copy or newest capture first: what the paste list
// shows. A common term fills the page from the latest rows alone, so when the search index narrows the
// search (whose candidates are then many for a common term), those are searched first and the search over
// every row runs only when they fill no page.
// Either way the result is the first `limit` rows of historiesQuery(text, HistoryList::All, order).

// The latest rows the first statement searches.
inline constexpr qint64 newestHistoriesSearchedFirst = 2000;

struct NewestHistoriesStatements {
    SqlStatement recent; // empty when the search index does not narrow the search: then `all` alone is run
    SqlStatement all;
};
NewestHistoriesStatements newestHistoriesStatements(
    const QString& text, HistorySortOrder order, qint64 limit, bool extractTextFromImages);

// Runs those statements, reading the setting "extractTextFromImages". Throws DatabaseError or
// RowDecodingError.
QList<History> fetchNewestHistories(Database& db, const QString& text, HistorySortOrder order, qint64 limit);

// The latest `limit` histories, newest copy or newest capture first; histories of the same second keep the
// order they were recorded in (the latest recorded first).
Request newestHistoriesRequest(HistorySortOrder order, qint64 limit);
