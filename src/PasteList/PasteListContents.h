#pragma once

#include "Database/Request.h"
#include "PasteList/PasteListItem.h"
#include "Settings/HistorySortOrder.h"
#include "Settings/PasteListFilterType.h"
#include "Store/History/NewestHistories.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseWriter;

// What the paste list lists: the latest histories and snippets matching the search, merged by date and
// numbered. The reads are the blocking ones of the database layer.

inline constexpr int pasteListHistoryLimit = 500;
inline constexpr int pasteListSnippetLimit = 100;

struct PasteListContents {
    QList<History> histories;
    QList<Snippet> snippets;
};

// The search text without the spaces and tabs at its ends (line breaks are kept: they can be searched for).
QString trimmedPasteListQuery(const QString& query);

// The statements of one listing, made on the main thread (they follow the settings) and run on any thread.
struct PasteListRequest {
    std::optional<NewestHistoriesStatements> histories; // none: the filter leaves histories out
    std::optional<Request> snippets; // none: the filter leaves snippets out
};
// Up to 500 histories whose title holds every term of the query (or, when text is taken from images, whose
// title or recognised text does), in the sort order, read only as far as the rows show them (the first
// historyRowTextLength characters of the title; none of the recognised text); and up to 100
// snippets holding every term in their title, text or abbreviation, last used first. The filter leaves out
// one of the two reads.
PasteListRequest pasteListRequest(const QString& query, PasteListFilterType filter, HistorySortOrder order);
// Runs it, on any thread. A read that fails gives an empty list for its kind, logged.
PasteListContents fetchPasteListContents(DatabaseWriter& reader, const PasteListRequest& request);
// Both at once, on the main thread.
PasteListContents fetchPasteListContents(
    DatabaseWriter& reader, const QString& query, PasteListFilterType filter, HistorySortOrder order);

// What the filter leaves of the contents: no snippets for History, no histories for Snippets.
PasteListContents filteredPasteListContents(PasteListContents contents, PasteListFilterType filter);

// One row per record: histories, then snippets, each in the order read, then sorted newest first by the date
// of the sort order (copiedAt or lastUsedAt for DateCopied, createdAt for DateCreated) with equal dates
// keeping that order. The first ten rows are numbered 1 to 9 and 0.
QList<PasteListItem> makePasteListItems(const PasteListContents& contents, HistorySortOrder order);

// The number of the row at a position: 1 to 9 at 0 to 8, 0 at 9, none from 10 on.
std::optional<int> pasteListOrder(int position);
