#include "Store/History/HistoryCount.h"

#include "Database/Database.h"
#include "Database/SqlStatement.h"

#include <QString>

namespace HistoryCount {

void create(Database& db)
{
    db.execute(QStringLiteral(R"(CREATE TABLE "historyCount" ("count" INTEGER NOT NULL) STRICT)"));
    db.execute(QStringLiteral(R"(INSERT INTO "historyCount" ("count") SELECT COUNT(*) FROM "histories")"));
    db.execute(QStringLiteral(R"(CREATE TRIGGER "histories_count_insert" AFTER INSERT ON "histories" )"
                              R"(BEGIN UPDATE "historyCount" SET "count" = "count" + 1; END)"));
    db.execute(QStringLiteral(R"(CREATE TRIGGER "histories_count_delete" AFTER DELETE ON "histories" )"
                              R"(BEGIN UPDATE "historyCount" SET "count" = "count" - 1; END)"));
}

std::optional<qint64> fetch(Database& db)
{
    return db.fetchInt({ QStringLiteral(R"(SELECT "count" FROM "historyCount")"), {} });
}

} // namespace HistoryCount
