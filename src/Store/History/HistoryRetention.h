#pragma once

#include "Store/History/DeletedHistoryFiles.h"

#include <QUuid>
#include <QtGlobal>

class Database;

// How many histories are kept. Each new history is followed, in the write transaction that stored it, by
// the trim: once there are more histories than the limit and more than `trimThreshold`, those copied
// longest ago go, down to the limit.
namespace HistoryRetention {

// Histories are only trimmed beyond this many, whatever the limit says.
inline constexpr qint64 trimThreshold = 500;

// Deletes the histories beyond `historyLimit` (below 1 counts as 1) inside the caller's write transaction,
// never `kept`, even when dates tie. A failing count or selection is logged and skips the trim; a failing
// deletion throws DatabaseError, and the caller rolls back. Gives the deleted histories' files, which the
// caller removes, with the persistence whose assets they are, once the transaction has committed.
DeletedHistoryFiles trim(Database& db, const QUuid& kept, qint64 historyLimit);

} // namespace HistoryRetention
