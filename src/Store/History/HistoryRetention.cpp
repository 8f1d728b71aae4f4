/*
 * Trims histories after one is stored: it counts them, stops unless there are more than both the
 * limit and trimThreshold, and otherwise deletes the count minus the limit that were copied
 * longest ago, never `kept`, returning their files.
 */
#include "Store/History/HistoryRetention.h"

#include "Core/ErrorReporting.h"
#include "Store/History/History.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryCount.h"
#include "Store/RecordQueries.h"

#include <algorithm>

DeletedHistoryFiles HistoryRetention::trim(Database& db, const QUuid& kept, qint64 historyLimit)
{
    const std::optional<qint64> count
        = withErrorReporting([&] { return HistoryCount::fetch(db); }).value_or(std::nullopt);
    // A limit below 1 would delete every history, the one just stored included.
    const qint64 limit = std::max<qint64>(1, historyLimit);
    // With 600 histories and a limit of 100, 500 go; with 450 histories none go, since 450 is
    // under trimThreshold.
    if (!count || *count <= limit || *count <= trimThreshold) {
        return {};
    }
    const auto oldest
        = withErrorReporting([&] { return fetchAll<History>(db, History::leastRecentlyCopied(kept, *count - limit)); });
    return oldest ? deleteHistories(db, *oldest) : DeletedHistoryFiles();
}
