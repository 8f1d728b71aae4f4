#include "AppDelegate/RecentHistoryPaster.h"

#include "AppDelegate/WindowControllers.h"
#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "KeypressMonitor/KeyboardSimulator.h"
#include "Store/History/HistoryActions.h"
#include "Store/RecordQueries.h"

RecentHistoryPaster::RecentHistoryPaster(const WindowControllers& windows, Pasteboard& pasteboard,
    const Persistence& persistence, KeyboardSimulator& keyboard)
    : m_windows(windows)
    , m_pasteboard(pasteboard)
    , m_persistence(persistence)
    , m_keyboard(keyboard)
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
            return fetchAll<History>(
                db, Request(History::table()).order({ History::TableColumns::copiedAt.desc() }).limit(n));
        });
    } catch (const std::exception& error) {
        qCWarning(lcApp, "Cannot read the latest histories: %s", error.what());
        return false;
    }
    if (latest.size() < n) {
        return false;
    }
    bool written = false;
    try {
        written = copyToPasteboard(*database, { latest.last() }, m_pasteboard, m_persistence);
    } catch (const std::exception& error) {
        qCWarning(lcApp, "Cannot write a history back: %s", error.what());
    }
    // The paste keystroke only follows a successful write-back, so nothing stale is pasted.
    if (!written) {
        return false;
    }
    m_keyboard.simulatePaste();
    return true;
}
