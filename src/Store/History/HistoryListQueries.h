#pragma once

#include "Database/Request.h"
#include "Database/SqlExpression.h"
#include "Database/SqlStatement.h"
#include "Settings/HistoryList.h"
#include "Settings/HistorySortOrder.h"
#include "Store/History/History.h"

#include <QList>
#include <QString>

class Database;

// The statements behind the history lists: the sidebar filter, the search field and the chosen order.
// Every term is bound as a parameter; "%" and "_" typed into the search keep their LIKE meaning.

// The contentType condition of a sidebar filter; empty (every row) for All.
SqlExpression historyListFilter(HistoryList list);

// One condition per search term (terms split at plain spaces, repeats dropped), joined with AND: each term
// must occur in the title, or, when text is also extracted from images, in the title or the recognised
// text. Letters of the ASCII range match in either case, others only exactly. Empty without terms.
// Besides those LIKE conditions it names the rows the search index offers (HistorySearchIndex), which
// changes how fast rows are found, never which: so it applies to "histories" only.
SqlExpression historySearchFilter(const QString& text, bool extractTextFromImages);
// The same, reading the setting "extractTextFromImages" (default false) now.
SqlExpression historySearchFilter(const QString& text);

// The LIKE conditions of historySearchFilter alone: what decides whether a row matches.
SqlExpression historyTextMatch(const QString& text, bool extractTextFromImages);

// Whole histories rows of the filter matching the search, newest copy or newest capture first; no limit.
Request historiesQuery(const QString& text, HistoryList list, HistorySortOrder order);

// The paste list shows at most this many histories.
inline constexpr qint64 pasteListHistoryLimit = 500;

// The paste list's two statements. `newest` searches only the latest rows (pasteListRecentRows of them),
// where the first page of a common term is found at once; when it fills no page, `all` (the search over
// every row, through the search index when the terms allow) gives the answer. Either way the result is
// the first pasteListHistoryLimit histories of historiesQuery(text, All, order).
inline constexpr qint64 pasteListRecentRows = 2000;
struct PasteListStatements {
    SqlStatement newest; // empty without search terms: then `all` alone is run
    SqlStatement all;
};
PasteListStatements pasteListStatements(const QString& text, HistorySortOrder order);

// The paste list's histories for the search text, newest copy or newest capture first. Reads the setting
// "extractTextFromImages". Throws DatabaseError or RowDecodingError.
QList<History> fetchPasteListHistories(Database& db, const QString& text, HistorySortOrder order);
