#pragma once

#include "Database/Configuration.h"

#include <memory>

class Database;
class DatabasePool;
class Migrator;
class Persistence;

// The schema of the file database and of the paste stack's in-memory one, built by migrations that run in
// order on every open: "Create Tables" (the tables), "Create Indexes" (the indexes of the program's lookups),
// "Create Search Index" (the trigram index of the histories' text, see HistorySearchIndex), "Count Histories"
// (see HistoryCount), "Index Asset Names" (see AssetNames), "Count Histories By Kind", "Merge Search Segments By
// Sixteen" and "Order Copies Of One Second" (the column "copySequence" of "histories", see historyOrdering). A
// schema change is a new migration after the existing ones.
class StoreSchema final {
public:
    StoreSchema() = delete;

    static Migrator migrator();
    static void createTables(Database& db);
    static void createIndexes(Database& db);
    static void orderCopiesOfOneSecond(Database& db);

    // Creates the data folder (0700) and the database file (0600) when missing, opens the pool with the
    // configuration given (foreign keys on) and runs the migrations. Throws DatabaseError (or
    // std::runtime_error when the folder cannot be made), also when the file can only be opened for
    // reading; an existing file is never erased or overwritten.
    static std::shared_ptr<DatabasePool> openDatabase(
        const Persistence& persistence, const Configuration& configuration = {});
};
