#pragma once

#include "Database/Request.h"
#include "Database/SqlStatement.h"
#include "Settings/HistorySortOrder.h"
#include "Store/History/History.h"

#include <QList>
#include <QString>

class Database;

// The first page of a search over every history, newest copy or newest capture first: what the paste list
// shows. Two ways find it. Looking the search index's candidates up one by one and sorting them costs a
// random read per candidate; walking the date's index in order, testing each row against the candidates,
// costs little per row and stops at the page's end, which comes early when the candidates are many but
// only at the end of the table when they are few. So the candidates are counted first (up to
// newestHistoriesWalkedFrom) and the walk is taken when there are that many.
// Either way the result is the first `limit` rows of historiesQuery(text, HistoryList::All, order).

// From this many candidates on, the walk of the date's index is the cheaper way: at 100,000 histories a
// candidate looked up costs about as much as 35 rows walked, and the walk reaches the page's end after
// about 100,000 * limit / candidates rows when the candidates match.
inline constexpr qint64 newestHistoriesWalkedFrom = 1200;

struct NewestHistoriesStatements {
    // Empty when the search index does not narrow the search: then `all` alone is run, and it already
    // walks the date's index in order and stops at the page's end.
    SqlStatement candidateCount;
    SqlStatement walk; // the date's index in order, each row tested against the candidates
    SqlStatement all; // the candidates looked up, then sorted
};
NewestHistoriesStatements newestHistoriesStatements(
    const QString& text, HistorySortOrder order, qint64 limit, bool extractTextFromImages);

// Runs those statements, reading the setting "extractTextFromImages". Throws DatabaseError or
// RowDecodingError.
QList<History> fetchNewestHistories(Database& db, const QString& text, HistorySortOrder order, qint64 limit);

// The latest `limit` histories, newest copy or newest capture first; histories of the same second keep the
// order they were recorded in (the latest recorded first).
Request newestHistoriesRequest(HistorySortOrder order, qint64 limit);
