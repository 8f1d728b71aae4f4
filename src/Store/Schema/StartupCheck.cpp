#include "Store/Schema/StartupCheck.h"

#include "Core/Logging.h"
#include "Database/DatabaseError.h"
#include "Database/DatabaseWriter.h"
#include "Store/History/OrphanedFiles.h"

#include <QStringList>

namespace {

// SQLite reports up to this many findings; the first ones say enough.
constexpr int kFindingsShown = 3;

// The findings of PRAGMA quick_check; none when it says "ok".
std::optional<QString> quickCheckFindings(Database& db)
{
    QStringList findings;
    db.forEachRow(QStringLiteral("PRAGMA quick_check(%1)").arg(kFindingsShown), {},
        [&](const Row& row) { findings.append(row.text(0)); });
    if (findings == QStringList{ QStringLiteral("ok") }) {
        return std::nullopt;
    }
    return findings.join(QLatin1String("; "));
}

} // namespace

StartupCheck StartupCheck::run(
    DatabaseWriter& db, const Persistence& persistence, const FaviconFiles& favicons, const QDateTime& startedAt)
{
    StartupCheck result;
    try {
        db.read([&](Database& reader) {
            result.damage = quickCheckFindings(reader);
            if (!result.damage) {
                result.removedFiles = OrphanedFiles::remove(reader, persistence, favicons, startedAt);
            }
        });
    } catch (const DatabaseError& error) {
        if (error.isDamage()) {
            result.damage = error.message();
        } else {
            qCWarning(lcPersistence, "Could not check the database: %s", error.what());
        }
    }
    if (result.damage) {
        qCCritical(lcPersistence, "The database is damaged: %s", qUtf8Printable(*result.damage));
    }
    return result;
}
