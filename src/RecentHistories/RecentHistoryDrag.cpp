#include "RecentHistories/RecentHistoryDrag.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Platform/Pasteboard/PasteboardTypeMap.h"
#include "Store/App/AppRecords.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"

std::unique_ptr<QMimeData> recentHistoryDragData(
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
        return nullptr;
    }
    const PasteboardWriteBack items = makePasteboardItems(false, source, *rows, persistence);
    if (items.items.size() != 1) {
        return nullptr;
    }
    auto data = std::make_unique<QMimeData>();
    for (const PasteboardTypeMap::Target& target : PasteboardTypeMap::targetsForItems(items.items)) {
        data->setData(target.name, target.data);
    }
    return data;
}
