#include "AppDelegate/RecentHistoryPaster.h"

#include "Database/DatabaseWriter.h"
#include "Store/History/HistoriesByID.h"
#include "Store/History/NewestHistories.h"

RecentHistoryPaster::RecentHistoryPaster(
    DatabaseSource database, Pasteboard& pasteboard, const Persistence& persistence, FrontApplicationPaster& paster)
    : m_database(std::move(database))
    , m_pasteboard(pasteboard)
    , m_persistence(persistence)
    , m_paster(paster)
{
}

void RecentHistoryPaster::paste(int n, HistoriesPasted pasted) const
{
    const std::shared_ptr<DatabaseWriter> database = m_database ? m_database() : nullptr;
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
            // Only the n-th is read, whole: of the newer ones, only the order's index, so that a long text among
            // them costs nothing.
            const QList<History> nth = reader.read([n](Database& db) {
                const std::optional<QUuid> id = fetchNewestHistoryID(db, HistorySortOrder::DateCopied, n);
                return id ? fetchHistoriesByID(db, { *id }) : QList<History>();
            });
            return nth.isEmpty() ? QList<HistoryPasteboardItems>() : readPasteboardItems(reader, nth, persistence);
        },
        std::move(pasted));
}
