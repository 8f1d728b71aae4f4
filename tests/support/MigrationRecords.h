#pragma once

#include "Database/Database.h"
#include "Database/DatabaseWriter.h"

#include <QStringList>

namespace TestSupport {

// The migrations a Migrator recorded in the database (its table "quorvane_migrations"), in the order they were
// applied; empty when none was. Throws DatabaseError.
inline QStringList appliedMigrations(DatabaseWriter& writer)
{
    return writer.read([](Database& database) {
        QStringList identifiers;
        const auto tableCount = database.fetchInt(
            { QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name = ?"),
                { QStringLiteral("quorvane_migrations") } });
        if (tableCount.value_or(0) == 0) {
            return identifiers;
        }
        database.forEachRow(QStringLiteral("SELECT \"identifier\" FROM \"quorvane_migrations\" ORDER BY rowid"), {},
            [&identifiers](const Row& row) { identifiers << row.text(0); });
        return identifiers;
    });
}

} // namespace TestSupport
