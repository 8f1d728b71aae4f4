/*
 * Keeps the number of histories, in all and per content type, in small tables that triggers on
 * "histories" update on every insert, delete and change of type, so the counts are read without
 * scanning the histories. Each create function makes its table, fills it from the rows already
 * stored and then installs its triggers, after which the fetch functions read the counts.
 */
#include "Store/History/HistoryCount.h"

#include "Database/Database.h"
#include "Database/Row.h"
#include "Database/SqlStatement.h"

#include <QString>

namespace HistoryCount {

void create(Database& db)
{
    db.execute(QStringLiteral(R"(CREATE TABLE "historyCount" ("count" INTEGER NOT NULL) STRICT)"));
    // The single row starts at the count of the rows already stored; from then on each inserted or
    // deleted history moves it by one.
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

void createByKind(Database& db)
{
    db.execute(QStringLiteral(
        R"(CREATE TABLE "historyKindCounts" ("contentType" INTEGER PRIMARY KEY, "count" INTEGER NOT NULL))"));
    db.execute(QStringLiteral(R"(INSERT INTO "historyKindCounts" ("contentType", "count") )"
                              R"(SELECT "contentType", COUNT(*) FROM "histories" GROUP BY "contentType")"));
    // An upsert: the first history of a type inserts that type's row with count 1, and each later
    // one adds 1.
    const QString add = QStringLiteral(R"(INSERT INTO "historyKindCounts" ("contentType", "count") VALUES (%1, 1) )"
                                       R"(ON CONFLICT ("contentType") DO UPDATE SET "count" = "count" + 1;)");
    const QString remove
        = QStringLiteral(R"(UPDATE "historyKindCounts" SET "count" = "count" - 1 WHERE "contentType" = %1;)");
    db.execute(QStringLiteral(R"(CREATE TRIGGER "histories_kind_insert" AFTER INSERT ON "histories" BEGIN )")
        + add.arg(QStringLiteral("NEW.\"contentType\"")) + QStringLiteral(" END"));
    db.execute(QStringLiteral(R"(CREATE TRIGGER "histories_kind_delete" AFTER DELETE ON "histories" BEGIN )")
        + remove.arg(QStringLiteral("OLD.\"contentType\"")) + QStringLiteral(" END"));
    // Only a real change of type moves a count, and IS NOT also compares NULL types; changing a
    // history from type 1 to type 3 takes 1 from row 1 and adds 1 to row 3.
    db.execute(QStringLiteral(R"(CREATE TRIGGER "histories_kind_update" AFTER UPDATE OF "contentType" ON "histories" )"
                              R"(WHEN OLD."contentType" IS NOT NEW."contentType" BEGIN )")
        + remove.arg(QStringLiteral("OLD.\"contentType\"")) + add.arg(QStringLiteral("NEW.\"contentType\""))
        + QStringLiteral(" END"));
}

QList<std::pair<qint64, qint64>> fetchByKind(Database& db)
{
    QList<std::pair<qint64, qint64>> counts;
    // Deleting leaves a type's row at zero rather than removing it, so zero counts are filtered
    // out here; each pair is (contentType, count).
    db.forEachRow(QStringLiteral(R"(SELECT "contentType", "count" FROM "historyKindCounts" WHERE "count" <> 0)"), {},
        [&](const Row& row) {
            counts.append({ row.int64(0), row.int64(1) });
        });
    return counts;
}

} // namespace HistoryCount
