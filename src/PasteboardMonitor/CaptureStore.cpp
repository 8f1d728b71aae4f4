#include "PasteboardMonitor/CaptureStore.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseError.h"
#include "Database/DatabaseWriter.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/History.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryRetention.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/RecordQueries.h"

namespace {

// The words a user can be shown, without the statement that failed.
QString failureReason(const std::exception& error)
{
    if (const auto* database = dynamic_cast<const DatabaseError*>(&error)) {
        return database->message();
    }
    if (const auto* asset = dynamic_cast<const AssetWriteError*>(&error)) {
        return asset->reason();
    }
    return QString::fromUtf8(error.what());
}

} // namespace

CaptureStore::CaptureStore(std::shared_ptr<DatabaseWriter> database, bool isInMemory, const Persistence& persistence,
    const FaviconFiles& favicons)
    : m_database(std::move(database))
    , m_isInMemory(isInMemory)
    , m_persistence(persistence)
    , m_favicons(favicons)
{
}

bool CaptureStore::lookUpApp(const CapturedCopy& copy, CaptureSource& source) const
{
    if (!source.application || source.appID || source.draft || hasStoredApp(source.application->bundleIdentifier)) {
        return false;
    }
    const auto appID = withErrorReporting([&] {
        return m_database->read([&](Database& db) -> std::optional<QUuid> {
            if (const auto app = fetchFirst<App>(db, App::byBundleIdentifier(source.application->bundleIdentifier))) {
                return app->id;
            }
            return std::nullopt;
        });
    }).value_or(std::nullopt);
    if (appID) {
        source.appID = appID;
        return false;
    }
    // A copy stored already only moves to the top: no icon is drawn for a row it does not need.
    const auto stored = withErrorReporting([&] {
        return m_database->read([&](Database& db) { return fetchFirst<History>(db, History::byHash(copy.hash)); });
    });
    return !stored || !*stored;
}

CaptureStore::Outcome CaptureStore::store(
    const CapturedCopy& copy, const CaptureSource& source, qint64 historyLimit) const
{
    Written written;
    QString failure;
    const bool committed = withErrorReporting([&] {
        try {
            m_database->write([&](Database& db) { storeInTransaction(db, copy, source, historyLimit, written); });
        } catch (const CancellationError&) {
            throw;
        } catch (const std::exception& error) {
            failure = failureReason(error);
            throw;
        }
    });
    if (!committed) {
        // Nothing of the copy is stored, whether a statement or the commit failed: its asset files go too.
        removeAssetFiles(written.drafts, m_persistence);
        return { Result::Failed, {}, failure };
    }
    written.trimmed.remove(m_persistence, m_favicons);
    if (source.application && written.sourceAppStored) {
        noteStoredApp(source.application->bundleIdentifier, *written.sourceAppStored);
    }
    return written.outcome;
}

bool CaptureStore::hasStoredApp(const QString& bundleIdentifier) const
{
    const std::lock_guard lock(m_storedAppsMutex);
    return m_storedApps.contains(bundleIdentifier);
}

// A row that is gone (the database was replaced) has the next copy look it up, and draft it, again.
void CaptureStore::noteStoredApp(const QString& bundleIdentifier, bool stored) const
{
    const std::lock_guard lock(m_storedAppsMutex);
    if (stored) {
        m_storedApps.insert(bundleIdentifier);
    } else {
        m_storedApps.remove(bundleIdentifier);
    }
}

void CaptureStore::storeInTransaction(
    Database& db, const CapturedCopy& copy, const CaptureSource& source, qint64 historyLimit, Written& written) const
{
    if (touchDuplicateHistory(db, copy.hash)) {
        written.outcome = { Result::Touched, {}, {} };
        return;
    }
    const std::optional<QUuid> appID = sourceAppID(db, source);
    if (source.application) {
        written.sourceAppStored = appID.has_value();
    }
    const QUuid id = insertHistory(db, copy, appID, written.drafts);
    written.trimmed = HistoryRetention::trim(db, id, historyLimit);
    written.outcome = { Result::Inserted, id, {} };
}

// A failure, of the lookup or of the update, counts as no duplicate: the copy is then stored as a new
// history rather than lost.
bool CaptureStore::touchDuplicateHistory(Database& db, const QString& hash) const
{
    const auto touched = withErrorReporting([&] {
        const auto history = fetchFirst<History>(db, History::byHash(hash));
        if (!history) {
            return false;
        }
        setCopiedAtToNow(db, { *history });
        return true;
    });
    return touched.value_or(false);
}

// The row lookUpApp() found, else the draft inserted; a failing insert leaves the copy without a source
// application.
std::optional<QUuid> CaptureStore::sourceAppID(Database& db, const CaptureSource& source) const
{
    if (source.appID || !source.application) {
        return source.appID;
    }
    // A row stored since lookUpApp() (a drop from the same application) is not stored twice. A failing
    // lookup is reported and counts as no row.
    const std::optional<App> existing = withErrorReporting([&] {
        return fetchFirst<App>(db, App::byBundleIdentifier(source.application->bundleIdentifier));
    }).value_or(std::nullopt);
    if (existing) {
        return existing->id;
    }
    if (!source.draft) {
        return std::nullopt;
    }
    App::Draft draft = *source.draft;
    draft.createdAt = Clock::now();
    if (!withErrorReporting([&] { insertDrafts(db, QList<App::Draft>{ draft }); })) {
        return std::nullopt;
    }
    return draft.id;
}

QUuid CaptureStore::insertHistory(Database& db, const CapturedCopy& copy, const std::optional<QUuid>& appID,
    QList<PasteboardItem::Draft>& drafts) const
{
    History::Draft history;
    history.id = QUuid::createUuid();
    history.title = copy.title;
    history.appID = appID;
    history.hash = copy.hash;
    history.contentType = copy.contentType;
    history.metadata = copy.metadata;

    for (qsizetype group = 0; group < copy.items.size(); ++group) {
        drafts += makePasteboardItemDrafts(copy.items[group], group, *history.id, m_isInMemory, m_persistence);
    }
    insertDrafts(db, QList<History::Draft>{ history });
    insertDrafts(db, drafts);
    return *history.id;
}
