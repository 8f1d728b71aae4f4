#include "AppDelegate/RecentHistoryPaster.h"

#include "Actions/FrontApplicationPaster.h"
#include "AppDelegate/WindowControllers.h"
#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Store/History/NewestHistories.h"
#include "Store/RecordQueries.h"

RecentHistoryPaster::RecentHistoryPaster(const WindowControllers& windows, Pasteboard& pasteboard,
    const Persistence& persistence, FrontApplicationPaster& paster)
    : m_windows(windows)
    , m_pasteboard(pasteboard)
    , m_persistence(persistence)
    , m_paster(paster)
{
}

bool RecentHistoryPaster::paste(int n) const
{
    const std::shared_ptr<DatabaseWriter>& database = m_windows.database();
    if (!database || n < 1) {
        return false;
    }
    QList<History> latest;
    try {
        latest = database->read([n](Database& db) {
            return fetchAll<History>(db, newestHistoriesRequest(HistorySortOrder::DateCopied, n));
        });
    } catch (const std::exception& error) {
        qCWarning(lcApp, "Cannot read the latest histories: %s", error.what());
        return false;
    }
    if (latest.size() < n) {
        return false;
    }
    // No window to wait for: the shortcut was pressed in the application in front, so the outcome is known
    // when paste() returns. Without a write-back no keystroke follows, so nothing stale is pasted.
    PasteOutcome outcome = PasteOutcome::NothingWritten;
    m_paster.paste(AccessibilitySource::RecentHistories, std::nullopt,
        historyWriteBack(*database, latest.last(), m_pasteboard, m_persistence),
        [&outcome](PasteOutcome result) { outcome = result; });
    return outcome == PasteOutcome::Pasted;
}
