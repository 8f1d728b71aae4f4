#include "Database/Migrator.h"

#include "Database/DatabaseWriter.h"

#include <stdexcept>

namespace {

const QString kCreateBookkeeping
    = QStringLiteral("CREATE TABLE IF NOT EXISTS \"quorvane_migrations\" (\"identifier\" TEXT NOT NULL PRIMARY KEY)");

bool isRecorded(Database& database, const QString& identifier)
{
    return database
               .fetchInt({ QStringLiteral("SELECT COUNT(*) FROM \"quorvane_migrations\" WHERE \"identifier\" = ?"),
                   { identifier } })
               .value_or(0)
        > 0;
}

} // namespace

void Migrator::registerMigration(QString identifier, std::function<void(Database&)> body)
{
    for (const Migration& migration : m_migrations) {
        if (migration.identifier == identifier) {
            throw std::invalid_argument("migration registered twice: " + identifier.toStdString());
        }
    }
    m_migrations.append({ std::move(identifier), std::move(body) });
}

void Migrator::migrate(DatabaseWriter& writer) const
{
    writer.write([](Database& database) { database.execute(kCreateBookkeeping); });
    for (const Migration& migration : m_migrations) {
        writer.write([&migration](Database& database) {
            if (isRecorded(database, migration.identifier)) {
                return;
            }
            database.execute(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
            migration.body(database);
            database.execute(QStringLiteral("INSERT INTO \"quorvane_migrations\" (\"identifier\") VALUES (?)"),
                { migration.identifier });
        });
    }
}
