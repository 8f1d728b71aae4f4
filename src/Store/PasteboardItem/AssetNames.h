#pragma once

#include "Database/SqlExpression.h"
#include "Database/SqlStatement.h"

#include <QSet>
#include <QString>

class Database;

// The asset file names the rows of "pasteboardItems" hold, read through an index of their own
// ("pasteboardItems_assetNames"). The index is partial: only rows kept in the file system are in it, so the
// rows that hold their payload cost it nothing.
namespace AssetNames {

// Creates the index.
void createIndex(Database& db);

// The rows kept in the file system, with the value written out: a bound value would have SQLite prepare every
// statement that names it twice, as the partial index's use depends on it.
SqlExpression keptInFileSystem();

// The names held by the rows kept in the file system.
SqlStatement statement();

// Every name the rows hold (bytes that are not UTF-8 name no file). Throws DatabaseError.
QSet<QString> fetch(Database& db);

} // namespace AssetNames
