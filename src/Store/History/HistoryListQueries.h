#pragma once

#include "Database/Request.h"
#include "Database/SqlExpression.h"
#include "Settings/HistoryList.h"
#include "Settings/HistorySortOrder.h"
#include "Store/History/ContentType.h"

#include <QString>

#include <optional>

// The statements behind the history lists: the sidebar filter, the search field and the chosen order.
// Every term is bound as a parameter; "%" and "_" typed into the search keep their LIKE meaning.

// The content type a sidebar filter lists; none for All.
std::optional<ContentType> historyListContentType(HistoryList list);

// The contentType condition of a sidebar filter; empty (every row) for All.
SqlExpression historyListFilter(HistoryList list);

// One condition per search term (terms split at plain spaces, repeats dropped), joined with AND: each term
// must occur in the title, or, when text is also extracted from images, in the title or the recognised
// text. Letters of the ASCII range match in either case, others only exactly. Empty without terms.
// Before those LIKE conditions it narrows the rows through the search index (HistorySearchIndex), which
// changes how fast rows are found, never which; so it applies to "histories" only.
SqlExpression historySearchFilter(const QString& text, bool extractTextFromImages);
// The same, reading the setting "extractTextFromImages" (default false) now.
SqlExpression historySearchFilter(const QString& text);
// The LIKE conditions of historySearchFilter alone: what decides whether a row matches.
SqlExpression historyTextMatch(const QString& text, bool extractTextFromImages);

// Whole histories rows of the filter matching the search, newest copy or newest capture first; no limit.
Request historiesQuery(const QString& text, HistoryList list, HistorySortOrder order);
