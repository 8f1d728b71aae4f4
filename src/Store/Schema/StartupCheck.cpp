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

// The check reads every page once and never again, and the reader it runs on stays open in the pool: with the
// connection's usual cache, those pages (up to the cache's limit, about 2 MB) would stay in memory for the
// program's life. A small cache is recycled page by page instead. The usual size is put back however the
// check ends, for the reads that take this connection later.
class SmallPageCache {
public:
    explicit SmallPageCache(Database& db)
        : m_db(db)
        , m_usualSize(db.fetchInt({ QStringLiteral("PRAGMA cache_size"), {} }))
    {
        m_db.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kCheckCacheKilobytes));
    }
    ~SmallPageCache()
    {
        if (!m_usualSize) {
            return;
        }
        try {
            m_db.execute(QStringLiteral("PRAGMA cache_size = %1").arg(*m_usualSize));
        } catch (const DatabaseError& error) {
            qCWarning(lcPersistence, "Could not restore the page cache's size after the check: %s", error.what());
        }
    }
    SmallPageCache(const SmallPageCache&) = delete;
    SmallPageCache& operator=(const SmallPageCache&) = delete;

private:
    static constexpr int kCheckCacheKilobytes = 64;

    Database& m_db;
    std::optional<qint64> m_usualSize;
};

} // namespace

StartupCheck StartupCheck::run(
    DatabaseWriter& db, const Persistence& persistence, const FaviconFiles& favicons, const QDateTime& startedAt)
{
    StartupCheck result;
    persistence.sharedImages().removeLeftovers(startedAt);
    try {
        db.read([&](Database& reader) {
            const SmallPageCache cache(reader);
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
