#include "Store/PasteboardItem/AssetNames.h"

#include "Database/Database.h"
#include "Store/PasteboardItem/PasteboardItem.h"

namespace AssetNames {

// The condition is spelt the same in the index and the statement, with the value written out: SQLite uses a
// partial index only for a query whose condition implies the index's, which a bound value cannot show.
void createIndex(Database& db)
{
    db.execute(QStringLiteral(R"(CREATE INDEX "pasteboardItems_assetNames" ON "pasteboardItems" ("data") )"
                              R"(WHERE "savedInFileSystem" = 1)"));
}

SqlExpression keptInFileSystem()
{
    return { QStringLiteral(R"("savedInFileSystem" = 1)"), {} };
}

SqlStatement statement()
{
    return { QStringLiteral(R"(SELECT "data" FROM "pasteboardItems" WHERE )") + keptInFileSystem().sql, {} };
}

QSet<QString> fetch(Database& db)
{
    QSet<QString> names;
    const SqlStatement select = statement();
    db.forEachRow(select.sql, select.arguments, [&](const Row& row) {
        if (!row.isNull(0)) {
            if (auto name = PasteboardItem::assetName(row.blob(0))) {
                names.insert(std::move(*name));
            }
        }
    });
    return names;
}

} // namespace AssetNames
