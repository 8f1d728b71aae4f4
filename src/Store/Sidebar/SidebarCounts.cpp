#include "Store/Sidebar/SidebarCounts.h"

#include "Database/Database.h"
#include "Database/Row.h"
#include "Store/History/ContentType.h"
#include "Store/History/HistoryCount.h"

namespace {

qint64* fieldOf(HistoryListCount& counts, qint64 contentType)
{
    switch (static_cast<ContentType>(contentType)) {
    case ContentType::PlainText:
        return &counts.plainText;
    case ContentType::RTF:
        return &counts.richText;
    case ContentType::URL:
        return &counts.link;
    case ContentType::File:
        return &counts.file;
    case ContentType::Image:
        return &counts.image;
    case ContentType::Color:
        return &counts.color;
    case ContentType::Data:
        return &counts.data;
    }
    return nullptr; // a type this program does not know counts only in "all"
}

} // namespace

qint64 HistoryListCount::count(HistoryList list) const
{
    switch (list) {
    case HistoryList::All:
        return all;
    case HistoryList::PlainText:
        return plainText;
    case HistoryList::RichText:
        return richText;
    case HistoryList::Link:
        return link;
    case HistoryList::File:
        return file;
    case HistoryList::Image:
        return image;
    case HistoryList::Color:
        return color;
    case HistoryList::Data:
        return data;
    }
    return 0;
}

HistoryListCount fetchHistoryListCount(Database& db)
{
    HistoryListCount counts;
    for (const auto& [contentType, count] : HistoryCount::fetchByKind(db)) {
        counts.all += count;
        if (qint64* field = fieldOf(counts, contentType)) {
            *field += count;
        }
    }
    return counts;
}

SnippetListCount fetchSnippetListCount(Database& db)
{
    SnippetListCount counts;
    db.forEachRow(
        QStringLiteral(R"(SELECT COUNT("id"), COUNT("id") FILTER (WHERE "folderID" IS NULL) FROM "snippets")"), {},
        [&](const Row& row) {
            counts.all = row.isNull(0) ? 0 : row.int64(0);
            counts.unsorted = row.isNull(1) ? 0 : row.int64(1);
        });
    return counts;
}

QList<FolderListState> fetchFolderListStates(Database& db)
{
    // The folder's columns come first, in their own order, so that the row decodes as a Folder.
    static const QString sql
        = QStringLiteral(R"(SELECT "folders"."id", "folders"."title", "folders"."parentID", "folders"."index", )"
                         R"("folders"."createdAt", "folders"."updatedAt", COUNT("snippets"."id") )"
                         R"(FROM "folders" LEFT JOIN "snippets" )"
                         R"(ON "snippets"."folderID" IS NOT NULL AND "folders"."id" = "snippets"."folderID" )"
                         R"(GROUP BY "folders"."id" ORDER BY "folders"."index" ASC)");
    QList<FolderListState> states;
    db.forEachRow(sql, {}, [&](const Row& row) { states.append({ row.int64(6), Folder::decode(row) }); });
    return states;
}
