#include "RecentHistories/RecentHistoryDrag.h"

#include "Database/DatabaseWriter.h"
#include "Platform/Pasteboard/PasteboardTypeMap.h"
#include "Store/App/AppRecords.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"

std::unique_ptr<QMimeData> recentHistoryDragData(
    DatabaseWriter& reader, const Persistence& persistence, const History& history)
{
    std::optional<QString> source;
    QList<PasteboardItem> rows;
    if (history.appID) {
        try {
            if (const auto app = reader.read([&](Database& db) { return fetchApp(db, *history.appID); })) {
                source = app->bundleIdentifier;
            }
        } catch (const std::exception&) {
            source.reset(); // dragged without its source application
        }
    }
    try {
        rows = reader.read([&](Database& db) { return fetchPasteboardItems(db, history.id); });
    } catch (const std::exception&) {
        return nullptr;
    }
    const PasteboardWriteBack items = makePasteboardItems(false, source, rows, persistence);
    if (items.items.size() != 1) {
        return nullptr;
    }
    auto data = std::make_unique<QMimeData>();
    for (const PasteboardTypeMap::Target& target : PasteboardTypeMap::targetsForItems(items.items)) {
        data->setData(target.name, target.data);
    }
    return data;
}
