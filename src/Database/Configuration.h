#pragma once

#include <functional>

class DatabaseError;

// How the connections of a database are set up.
struct Configuration {
    bool foreignKeysEnabled = true;
    // The most reader connections a pool opens; they are opened when first needed. Values below 1 count as 1.
    int maximumReaderCount = 5;
    // The page cache of each reader connection, in KiB. Readers mostly pass over rows once (a listing) or follow
    // an index to a few; the system's file cache serves what they read again. Each of them holding SQLite's
    // default of 2 MB would keep up to 10 MB of pages in the program's memory for little gain.
    int readerCacheKibibytes = 1024;
    // Called with every error that says the file is damaged (DatabaseError::isDamage), on the thread whose
    // statement met it, before the error is thrown. Must be safe to call from any thread at any time while
    // the database is open.
    std::function<void(const DatabaseError&)> onDamage = {};
};
