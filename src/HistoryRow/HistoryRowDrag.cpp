#include "HistoryRow/HistoryRowDrag.h"

#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Store/App/AppRecords.h"
#include "Store/History/HistoriesByID.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"

#include <utility>

namespace {

// The representations of the history's one item; none when it has several, it is gone or its rows cannot be read.
std::optional<QList<PasteboardTypeMap::Target>> dragTargets(
    DatabaseWriter& reader, const Persistence& persistence, const QUuid& id)
{
    const QList<History> histories = fetchHistoriesByID(&reader, { id });
    if (histories.isEmpty()) {
        return std::nullopt;
    }
    const History& history = histories.first();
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
        return std::nullopt; // a copy of several items cannot be dragged as one
    }
    return PasteboardTypeMap::targetsForItems(items.items);
}

std::unique_ptr<QMimeData> dragMimeData(const std::optional<QList<PasteboardTypeMap::Target>>& targets)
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

HistoryRowDrag::HistoryRowDrag(
    std::shared_ptr<DatabaseWriter> database, const Persistence& persistence, HistoryAt historyAt, QObject* parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_persistence(persistence)
    , m_historyAt(std::move(historyAt))
{
}

HistoryRowDrag::~HistoryRowDrag() = default;

void HistoryRowDrag::rowPressed(int row)
{
    read(m_historyAt(row));
}

void HistoryRowDrag::dragData(int row, Ready ready)
{
    const QUuid id = m_historyAt(row);
    if (id.isNull() || !m_database) {
        ready(nullptr);
        return;
    }
    if (m_read.id != id) {
        read(id); // a drag of a row not pressed first
    }
    if (m_read.done) {
        ready(dragMimeData(m_read.targets));
        return;
    }
    m_read.waiting = std::move(ready);
}

void HistoryRowDrag::read(const QUuid& id)
{
    m_read = Read();
    m_read.number = ++m_reads;
    m_read.id = id;
    if (id.isNull() || !m_database) {
        m_read.done = true;
        return;
    }
    runInBackground(
        this,
        [database = m_database, &persistence = m_persistence, id]() -> Targets {
            // Nothing may escape into the future: the watcher's result() would throw it on the interface thread.
            return withErrorReporting([&] { return dragTargets(*database, persistence, id); }).value_or(std::nullopt);
        },
        [this, number = m_read.number](const Targets& targets) { arrived(number, targets); });
}

void HistoryRowDrag::arrived(quint64 read, const Targets& targets)
{
    if (read != m_read.number) {
        return; // another row was pressed since
    }
    m_read.done = true;
    m_read.targets = targets;
    if (Ready waiting = std::exchange(m_read.waiting, {})) {
        waiting(dragMimeData(targets));
    }
}
