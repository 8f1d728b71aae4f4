#pragma once

#include <QDateTime>

class Database;
class FaviconFiles;
class Persistence;

// Files of the data folder that no row names. An asset file is written before the transaction that names
// it (so no row ever names a missing file), and a program that ends between the two leaves a file no row will
// ever name; a favicon file outlives its history when the program ends without quitting while the paste stack
// holds that history.
namespace OrphanedFiles {

// Removes the files of the asset and favicon folders that no row of `db` names and that were last changed
// before `changedBefore` (a later one may belong to a row not committed yet); sub-folders and symbolic links
// are left alone. Returns how many files went. Throws DatabaseError when the names cannot be read, before
// anything is removed.
int remove(Database& db, const Persistence& persistence, const FaviconFiles& favicons, const QDateTime& changedBefore);

} // namespace OrphanedFiles
