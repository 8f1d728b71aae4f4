#pragma once

#include <memory>

class DatabaseQueue;
class FaviconFiles;
class Persistence;

// The paste stack's database: the named shared in-memory database "pasteStack" with the same schema
// as the file database. It starts empty in every process and lives until the process ends.
class InMemoryDatabase {
public:
    // The process's paste-stack database, the one main installed (see StoreInstances).
    static InMemoryDatabase& shared();

    // Created and migrated on first use. A failed migration is logged; queries then fail.
    std::shared_ptr<DatabaseQueue> database();

    // Deletes every history it holds and removes their files (the favicons of the links it previewed). The
    // database ends with the process but those files would not: called at quit. Failures are logged.
    void deleteHistories(const Persistence& persistence, const FaviconFiles& favicons);

private:
    std::shared_ptr<DatabaseQueue> m_database;
};
