#include "AppDelegate/RecentHistoryPaster.h"

#include "AppDelegate/WindowControllers.h"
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

void RecentHistoryPaster::paste(int n, HistoriesPasted pasted) const
{
    const std::shared_ptr<DatabaseWriter>& database = m_windows.database();
    if (!database || n < 1) {
        if (pasted) {
            pasted(PasteOutcome::NothingWritten, {});
        }
        return;
    }
    // The shortcut was pressed in the application in front: no window to wait for. Without a write-back no
    // keystroke follows, so nothing stale is pasted.
    pasteHistories(
        m_paster, AccessibilitySource::RecentHistories, std::nullopt, database, m_pasteboard,
        [n, &persistence = m_persistence](DatabaseWriter& reader) -> QList<HistoryPasteboardItems> {
            // Only the n-th is pasted, and it is read again whole below: of the rows before it, only enough to
            // count them, so that a long text among them costs nothing.
            const QList<History> latest = reader.read([n](Database& db) {
                return fetchAll<History>(
                    db, withShownTitles(newestHistoriesRequest(HistorySortOrder::DateCopied, n), 0));
            });
            if (latest.size() < n) {
                return {};
            }
            return readPasteboardItems(reader, { latest.last() }, persistence);
        },
        std::move(pasted));
}
