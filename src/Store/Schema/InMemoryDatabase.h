#pragma once

#include <memory>

class DatabaseQueue;

// The paste stack's database: the named shared in-memory database "pasteStack" with the same schema
// as the file database. It starts empty in every process and lives until the process ends.
class InMemoryDatabase {
public:
    // The process's paste-stack database, the one main installed (see StoreInstances).
    static InMemoryDatabase& shared();

    // Created and migrated on first use. A failed migration is logged; queries then fail.
    std::shared_ptr<DatabaseQueue> database();

private:
    std::shared_ptr<DatabaseQueue> m_database;
};
