#pragma once

#include "Database/Request.h"
#include "Database/SqlStatement.h"
#include "Settings/HistorySortOrder.h"
#include "Store/History/History.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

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
// With a `titleLength`, for a list that shows only the start of each row: titles are cut to that many characters
// (a title that may be a link the program opens, to linkTitleLength, so that it still reads as one) and
// textContent is left empty, so a long text is not copied out of the database to show its first line.
NewestHistoriesStatements newestHistoriesStatements(const QString& text, HistorySortOrder order, qint64 limit,
    bool extractTextFromImages, std::optional<qsizetype> titleLength = std::nullopt);

// Runs those statements (any thread). Throws DatabaseError or RowDecodingError.
QList<History> fetchNewestHistories(Database& db, const NewestHistoriesStatements& statements);
// Makes and runs them, reading the setting "extractTextFromImages" (main thread).
QList<History> fetchNewestHistories(Database& db, const QString& text, HistorySortOrder order, qint64 limit,
    std::optional<qsizetype> titleLength = std::nullopt);

// How much of a title that may be a link (http:, https:, mailto:) a list reads to tell whether it is one.
inline constexpr qsizetype linkTitleLength = 8192;

// The request reading only what a list that shows the start of each row needs: titles cut to `titleLength`
// characters (a title that may be a link, to linkTitleLength) and an empty textContent.
Request withShownTitles(const Request& request, qsizetype titleLength);

// The latest `limit` histories, newest copy or newest capture first; of the histories of one second the latest
// copied or recorded first (historyOrdering).
Request newestHistoriesRequest(HistorySortOrder order, qint64 limit);

// The id of the history at `position` in the order (1: the newest): the order's index walked that far and only the
// id read of the row it ends on, so that no row is read whole, however long the texts among the newest. A
// statement of its own, LIMIT 1 OFFSET position - 1.
SqlStatement newestHistoryIDStatement(HistorySortOrder order, qint64 position);
// Runs it (any thread); none when there are fewer histories. Throws DatabaseError or RowDecodingError.
std::optional<QUuid> fetchNewestHistoryID(Database& db, HistorySortOrder order, qint64 position);
