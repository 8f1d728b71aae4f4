#pragma once

#include "Store/History/History.h"

#include <QList>
#include <QUuid>

#include <functional>

class Database;
class DatabaseWriter;

// Reads of histories named by id, for the lists that hold only ids and the actions on their rows. Any thread.

// Ids a statement names at most: SQLite takes far more parameters than this; smaller statements keep each read
// short.
inline constexpr qsizetype historyIDsPerStatement = 400;

// Whole histories by id, in the order of the ids; ids that no longer exist are left out. Throws DatabaseError.
QList<History> fetchHistoriesByID(Database& db, const QList<QUuid>& ids);
// The same in a read of its own; an error gives none.
QList<History> fetchHistoriesByID(DatabaseWriter* reader, const QList<QUuid>& ids);

// The rows of "histories" with these row numbers, for the feeds that read again only the rows each write changed:
// `body` gets the condition naming each part of at most historyIDsPerStatement of them, in no order; with no row,
// once, a lookup of none, so that the table is still read and the observation running the read keeps following it
// ("IN ()" would be planned as a pass over the table).
void forEachPartOfHistoryRows(const QList<qint64>& rowIDs, const std::function<void(const SqlExpression&)>& body);
