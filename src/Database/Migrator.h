#pragma once

#include <QList>
#include <QString>

#include <functional>

class Database;
class DatabaseWriter;

// Ordered schema migrations, each applied once per database and recorded in the table "quorvane_migrations".
class Migrator final {
public:
    // Adds a migration after those registered before. Throws std::invalid_argument for an identifier that is
    // registered already.
    void registerMigration(QString identifier, std::function<void(Database&)> body);

    // Applies, in registration order, every migration not yet recorded, each in one write transaction together
    // with its record and with foreign-key checks deferred to its commit. The first failure rolls that
    // migration back, records nothing for it and is thrown (DatabaseError, or whatever the body threw); the
    // migrations before it stay applied and a later call retries the rest.
    void migrate(DatabaseWriter& writer) const;

private:
    struct Migration {
        QString identifier;
        std::function<void(Database&)> body;
    };
    QList<Migration> m_migrations;
};
