#pragma once

#include "Database/SqlExpression.h"
#include "Database/SqlStatement.h"

#include <QString>
#include <QStringList>

class Database;

// A trigram index of the histories' text ("historySearch", FTS5, kept by triggers on "histories"), used to
// narrow a search before its LIKE conditions decide. It only ever names candidates: every row the LIKE
// conditions can match is among them, so a search with it finds exactly the rows it finds without it.
//
// Why the candidates are never too few: the index folds case per character (ASCII letters included, and
// more), so a text that holds a term up to ASCII case holds each of the term's folded three-character
// pieces; "%" and "_" in a term cut it into pieces that must each occur; and a column longer than
// indexedCharacters is indexed only at its start, with a marker that makes its row a candidate of every
// search.
namespace HistorySearchIndex {

// The characters of each of "title" and "textContent" that are indexed; a longer text bears the marker.
inline constexpr int indexedCharacters = 2048;

// Creates the index, fills it with the existing histories and adds the triggers that keep it in step
// with inserts, deletes and changes of "title" or "textContent".
void create(Database& db);

// How many segments of a size the index lets pile up before it merges them, and how many before a write
// must merge them at once; kept in the index's own configuration.
inline constexpr int segmentsMergedTogether = 16;
inline constexpr int segmentsMergedAtOnce = 64;

// Stores segmentsMergedTogether and segmentsMergedAtOnce in the index's configuration, for an index made
// before they were chosen as for a new one.
void configureMerging(Database& db);

// `rowid IN (the index's candidates)` for the search terms, or no condition when no term has three
// characters in a row free of "%" and "_" (then nothing narrows the search).
SqlExpression candidates(const QStringList& terms);

// The same condition tested on each row as it comes, never used to look rows up: a walk of another index
// in its order tests every row it meets against the candidates (which SQLite reads once), reading a row
// only when it is one. Empty when candidates() is.
SqlExpression candidatesTestedInOrder(const QStringList& terms);

// Counts the candidates of the terms, stopping at `cap`; empty when nothing narrows the search.
SqlStatement candidateCount(const QStringList& terms, qint64 cap);

// The FTS5 query behind candidates(); empty when there is none.
QString matchExpression(const QStringList& terms);

} // namespace HistorySearchIndex
