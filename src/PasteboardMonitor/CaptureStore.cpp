#include "PasteboardMonitor/CaptureStore.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/History.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryCount.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/RecordQueries.h"

#include <algorithm>

CaptureStore::CaptureStore(std::shared_ptr<DatabaseWriter> database, bool isInMemory, const Persistence& persistence)
    : m_database(std::move(database))
    , m_isInMemory(isInMemory)
    , m_persistence(persistence)
{
}

CaptureStore::Outcome CaptureStore::store(
    const CapturedCopy& copy, const CaptureSource& source, qint64 historyLimit) const
{
    DeletedHistoryFiles trimmed;
    QList<PasteboardItem::Draft> drafts;
    const auto outcome = withErrorReporting([&] {
        return m_database->write([&](Database& db) {
            try {
                return storeInTransaction(db, copy, source, historyLimit, drafts, trimmed);
            } catch (...) {
                // Nothing of the copy is stored: take its asset files back too.
                removeAssetFiles(drafts, m_persistence);
                throw;
            }
        });
    });
    if (!outcome) {
        return {};
    }
    trimmed.remove(m_persistence, FaviconFiles::shared());
    return *outcome;
}

CaptureStore::Outcome CaptureStore::storeInTransaction(Database& db, const CapturedCopy& copy,
    const CaptureSource& source, qint64 historyLimit, QList<PasteboardItem::Draft>& drafts,
    DeletedHistoryFiles& trimmed) const
{
    if (touchDuplicateHistory(db, copy.hash)) {
        return { Result::Touched, {} };
    }
    const AppRow app = sourceAppID(db, source);
    if (app.needsDraft) {
        return { Result::NeedsAppDraft, {} };
    }
    const QUuid id = insertHistory(db, copy, app.id, drafts);
    trimmed = trimHistories(db, id, historyLimit);
    return { Result::Inserted, id };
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

// A failing insert leaves the copy without a source application.
CaptureStore::AppRow CaptureStore::sourceAppID(Database& db, const CaptureSource& source) const
{
    if (!source.application) {
        return {};
    }
    // A failing lookup is reported and counts as no row: a new one is inserted.
    const std::optional<App> existing = withErrorReporting([&] {
        return fetchFirst<App>(db, App::byBundleIdentifier(source.application->bundleIdentifier));
    }).value_or(std::nullopt);
    if (existing) {
        return { existing->id };
    }
    if (!source.draft) {
        return { std::nullopt, true };
    }
    App::Draft draft = *source.draft;
    draft.createdAt = Clock::now();
    if (!withErrorReporting([&] { insertDrafts(db, QList<App::Draft>{ draft }); })) {
        return {};
    }
    return { draft.id };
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

// A failing deletion fails the whole capture.
DeletedHistoryFiles CaptureStore::trimHistories(Database& db, const QUuid& newHistoryID, qint64 historyLimit) const
{
    // A failing count or selection is reported and skips the trim; the capture is stored all the same.
    const std::optional<qint64> count
        = withErrorReporting([&] { return HistoryCount::fetch(db); }).value_or(std::nullopt);
    // A limit below 1 would delete every history, the new one included.
    const qint64 limit = std::max<qint64>(1, historyLimit);
    if (!count || *count <= limit || *count <= trimThreshold) {
        return {};
    }
    // The copy just made is never among the trimmed ones, even when dates tie.
    const auto oldest = withErrorReporting(
        [&] { return fetchAll<History>(db, History::leastRecentlyCopied(newHistoryID, *count - limit)); });
    return oldest ? deleteHistories(db, *oldest) : DeletedHistoryFiles();
}
