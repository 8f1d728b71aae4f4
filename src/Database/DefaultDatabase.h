#pragma once

#include <memory>

class DatabaseWriter;

// The process-wide database every part of the program reads and writes through. Thread-safe.
class DefaultDatabase final {
public:
    DefaultDatabase() = delete;

    static void set(std::shared_ptr<DatabaseWriter> database);
    // The registered database, null when none was registered.
    static std::shared_ptr<DatabaseWriter> get();
    // Forgets the registered database (for tests).
    static void clear();
};
