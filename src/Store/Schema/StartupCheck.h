#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class DatabaseWriter;
class FaviconFiles;
class Persistence;

// What the launch looks at once the database is open, off the interface thread: whether the file is sound
// (PRAGMA quick_check, which reads every page once), and, only when it is, which files of the data folder no
// row names (OrphanedFiles). A damaged file is left as it is, and so is every file beside it: rows that
// cannot be read would make live files look orphaned. Whatever the database's state, the images an earlier run
// wrote to share histories go (the persistence's SharedImageFiles): the mail programs they were handed to have had
// them.
struct StartupCheck {
    // Why the database file is damaged: SQLite's first findings, or the error that said so. None when the
    // file is sound or could not be checked (that failure is logged).
    std::optional<QString> damage;
    // The orphaned files removed.
    int removedFiles = 0;

    // Runs the check; files last changed before `startedAt` may be removed. Blocks: call it off the interface
    // thread.
    static StartupCheck run(
        DatabaseWriter& db, const Persistence& persistence, const FaviconFiles& favicons, const QDateTime& startedAt);
};
