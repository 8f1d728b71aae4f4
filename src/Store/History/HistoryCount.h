#pragma once

#include <QtGlobal>

#include <optional>

class Database;

// The number of histories, kept in a one-row table ("historyCount") by triggers on "histories". Counting
// the rows themselves walks a whole index, which a capture at the history limit would otherwise do on every
// copy.
namespace HistoryCount {

// Creates the table with the current count and adds the triggers.
void create(Database& db);

// The number of histories; none when the table cannot be read. Throws DatabaseError.
std::optional<qint64> fetch(Database& db);

} // namespace HistoryCount
