#include "Content/History/HistoryListData.h"

#include "Core/ErrorReporting.h"
#include "Database/Database.h"
#include "Database/DatabaseWriter.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/HistoryMetadataText.h"
#include "Store/History/HistoryPresentation.h"
#include "Store/RecordQueries.h"
#include "Store/UUIDText.h"

namespace {

// SQLite takes far more parameters than this; smaller statements keep each read short.
constexpr qsizetype idsPerStatement = 400;

size_t revisionOf(qint64 copiedAt, const QString& metadata)
{
    return qHashMulti(0, copiedAt, metadata);
}

bool hasThumbnail(const History& history)
{
    switch (history.contentType) {
    case ContentType::Image:
        return true;
    case ContentType::URL:
        return history.metadata.faviconUrl.has_value();
    case ContentType::File: // a thumbnail is made of a single image file (or drawing)
        return history.metadata.files && history.metadata.files->size() == 1 && history.metadata.uti
            && (TypeRegistry::conformsTo(*history.metadata.uti, QStringLiteral("public.image"))
                || TypeRegistry::conformsTo(*history.metadata.uti, QStringLiteral("public.svg-image")));
    default:
        return false;
    }
}

std::shared_ptr<const HistoryRowContent> makeRow(History history)
{
    auto row = std::make_shared<HistoryRowContent>();
    row->typeDescription = typeDescription(history);
    row->details = metadataText(history);
    row->hasThumbnail = hasThumbnail(history);
    if (history.contentType == ContentType::URL && history.metadata.urlName) {
        row->linkTitle = history.metadata.urlName->trimmed();
    }
    row->text = row->linkTitle.isEmpty() ? historyRowText(history.title) : history.title.left(maximumTitleLength);
    history.title.truncate(maximumTitleLength);
    history.textContent.clear();
    row->history = std::move(history);
    return row;
}

template <typename Body> void forEachChunk(const QList<QUuid>& ids, Body body)
{
    for (qsizetype start = 0; start < ids.size(); start += idsPerStatement) {
        QList<SqlValue> values;
        for (const QUuid& id : ids.mid(start, idsPerStatement)) {
            values.append(SqlValue(UUIDText::lowercase(id)));
        }
        body(History::TableColumns::id.in(values));
    }
}

} // namespace

SqlStatement historyListEntriesStatement(const QString& text, HistoryList list, HistorySortOrder order)
{
    // SQLite flattens the subquery, so the titles and recognised texts are never read.
    const SqlStatement rows = historiesQuery(text, list, order).selectStatement();
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4 FROM (%5)")
                            .arg(History::TableColumns::id.quotedName(), History::TableColumns::copiedAt.quotedName(),
                                History::TableColumns::metadata.quotedName(),
                                History::TableColumns::contentType.quotedName(), rows.sql);
    return { sql, rows.arguments };
}

QList<HistoryListEntry> fetchHistoryListEntries(Database& db, const SqlStatement& statement)
{
    QList<HistoryListEntry> entries;
    db.forEachRow(statement.sql, statement.arguments, [&](const Row& row) {
        const auto id = UUIDText::parse(row.text(0));
        if (!id) {
            return; // not one of ours: no row can show it
        }
        entries.append({ *id, revisionOf(row.int64(1), row.text(2)),
            ContentTypes::fromRawValue(row.int64(3)).value_or(ContentType::Data) });
    });
    return entries;
}

QHash<QUuid, std::shared_ptr<const HistoryRowContent>> loadHistoryRows(DatabaseWriter& reader, const QList<QUuid>& ids)
{
    QHash<QUuid, std::shared_ptr<const HistoryRowContent>> rows;
    for (History& history : reader.read([&](Database& db) { return fetchHistoriesByID(db, ids); })) {
        const QUuid id = history.id;
        rows.insert(id, makeRow(std::move(history)));
    }
    return rows;
}

QList<History> fetchHistoriesByID(Database& db, const QList<QUuid>& ids)
{
    QHash<QUuid, History> found;
    forEachChunk(ids, [&](const SqlExpression& condition) {
        for (History& history : fetchAll<History>(db, Request(History::table()).filter(condition))) {
            found.insert(history.id, std::move(history));
        }
    });
    QList<History> histories;
    histories.reserve(found.size());
    for (const QUuid& id : ids) {
        if (auto it = found.find(id); it != found.end()) {
            histories.append(std::move(*it));
            found.erase(it);
        }
    }
    return histories;
}

QList<History> fetchHistoriesByID(DatabaseWriter* reader, const QList<QUuid>& ids)
{
    if (!reader || ids.isEmpty()) {
        return {};
    }
    return withErrorReporting([&] {
        return reader->read([&](Database& db) { return fetchHistoriesByID(db, ids); });
    }).value_or(QList<History>());
}
