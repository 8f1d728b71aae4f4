#pragma once

#include <QtGlobal>

#include <QList>

#include <optional>
#include <utility>

class Database;

// The number of histories, kept in a one-row table ("historyCount") by triggers on "histories". Counting
// the rows themselves walks a whole index, which a capture at the history limit would otherwise do on every
// copy.
namespace HistoryCount {

// Creates the table with the current count and adds the triggers.
void create(Database& db);

// The number of histories; none when the table cannot be read. Throws DatabaseError.
std::optional<qint64> fetch(Database& db);

// Creates "historyKindCounts", the number of histories of each content type, filled from the current rows, and
// the triggers that keep it: the sidebar shows these counts after every write, and grouping the whole table by
// type on each copy costs a sort of every history.
void createByKind(Database& db);

// (content type, number of histories) for every type that has or had histories. Throws DatabaseError.
QList<std::pair<qint64, qint64>> fetchByKind(Database& db);

} // namespace HistoryCount
