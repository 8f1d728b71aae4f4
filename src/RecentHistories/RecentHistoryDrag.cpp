#include "RecentHistories/RecentHistoryDrag.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Store/App/AppRecords.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The representations of the history's one item; none when it has several or its rows cannot be read.
std::optional<QList<PasteboardTypeMap::Target>> dragTargets(
    DatabaseWriter& reader, const Persistence& persistence, const History& history)
{
    std::optional<QString> source;
    if (history.appID) {
        // An unreadable application row drags the history without its source application.
        const auto app = withErrorReporting(
            [&] { return reader.read([&](Database& db) { return fetchApp(db, *history.appID); }); });
        if (app && *app) {
            source = (*app)->bundleIdentifier;
        }
    }
    const auto rows = withErrorReporting(
        [&] { return reader.read([&](Database& db) { return fetchPasteboardItems(db, history.id); }); });
    if (!rows) {
        return std::nullopt;
    }
    const PasteboardWriteBack items = makePasteboardItems(false, source, *rows, persistence);
    if (items.items.size() != 1) {
        return std::nullopt;
    }
    return PasteboardTypeMap::targetsForItems(items.items);
}

std::unique_ptr<QMimeData> mimeData(const std::optional<QList<PasteboardTypeMap::Target>>& targets)
{
    if (!targets) {
        return nullptr;
    }
    auto data = std::make_unique<QMimeData>();
    for (const PasteboardTypeMap::Target& target : *targets) {
        data->setData(target.name, target.data);
    }
    return data;
}

} // namespace

std::unique_ptr<QMimeData> recentHistoryDragData(
    DatabaseWriter& reader, const Persistence& persistence, const History& history)
{
    return mimeData(dragTargets(reader, persistence, history));
}

RecentHistoryDrag::RecentHistoryDrag(std::shared_ptr<DatabaseWriter> database, const Persistence& persistence)
    : m_database(std::move(database))
    , m_persistence(persistence)
{
}

void RecentHistoryDrag::pressed(const History& history)
{
    if (!m_database) {
        m_read.reset();
        return;
    }
    m_read = Read{ history.id,
        QtConcurrent::run(
            QThreadPool::globalInstance(), [database = m_database, &persistence = m_persistence, history]() -> Targets {
                // Nothing may escape into the future: its result() would throw it on the interface thread.
                return withErrorReporting([&] {
                    return dragTargets(*database, persistence, history);
                }).value_or(std::nullopt);
            }) };
}

std::unique_ptr<QMimeData> RecentHistoryDrag::dragData(const History& history)
{
    if (!m_read || m_read->id != history.id) {
        pressed(history);
    }
    if (!m_read) {
        return nullptr;
    }
    // Almost always over by now; a drag started quicker waits for the rest of the read.
    const Targets targets = m_read->targets.result();
    m_read.reset();
    return mimeData(targets);
}
