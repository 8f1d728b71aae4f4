#pragma once

#include <functional>

class DatabaseError;

// How the connections of a database are set up.
struct Configuration {
    bool foreignKeysEnabled = true;
    // The most reader connections a pool opens; they are opened when first needed. Values below 1 count as 1.
    int maximumReaderCount = 5;
    // Called with every error that says the file is damaged (DatabaseError::isDamage), on the thread whose
    // statement met it, before the error is thrown. Must be safe to call from any thread at any time while
    // the database is open.
    std::function<void(const DatabaseError&)> onDamage = {};
};
