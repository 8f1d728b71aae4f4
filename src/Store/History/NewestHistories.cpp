#include "Store/History/NewestHistories.h"

#include "Database/Database.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryListQueries.h"

namespace {

Ordering orderingOf(HistorySortOrder order)
{
    return historyOrdering(
        order == HistorySortOrder::DateCopied ? HistoryOrderingKey::CopiedAt : HistoryOrderingKey::CreatedAt);
}

} // namespace

Request newestHistoriesRequest(HistorySortOrder order, qint64 limit)
{
    return Request(History::table())
        .order({ orderingOf(order), Ordering{ QStringLiteral("\"rowid\" DESC") } })
        .limit(limit);
}

NewestHistoriesStatements newestHistoriesStatements(
    const QString& text, HistorySortOrder order, qint64 limit, bool extractTextFromImages)
{
    const Ordering ordering = orderingOf(order);
    NewestHistoriesStatements statements;
    statements.all = Request(History::table())
                         .filter(historySearchFilter(text, extractTextFromImages))
                         .order({ ordering })
                         .limit(limit)
                         .selectStatement();
    const SqlExpression match = historyTextMatch(text, extractTextFromImages);
    if (match.isEmpty()) {
        return statements;
    }
    const SqlExpression amongLatest{
        QStringLiteral(R"("rowid" IN (SELECT "rowid" FROM "histories" ORDER BY %1 LIMIT ?))").arg(ordering.sql),
        { SqlValue(newestHistoriesSearchedFirst) }
    };
    statements.recent
        = Request(History::table()).filter(amongLatest && match).order({ ordering }).limit(limit).selectStatement();
    return statements;
}

QList<History> fetchNewestHistories(Database& db, const QString& text, HistorySortOrder order, qint64 limit)
{
    const NewestHistoriesStatements statements
        = newestHistoriesStatements(text, order, limit, Shared<bool>(extractTextFromImagesKey).get());
    if (!statements.recent.sql.isEmpty()) {
        QList<History> recent = db.fetchAll<History>(statements.recent, &History::decode);
        if (recent.size() == limit) {
            return recent;
        }
    }
    return db.fetchAll<History>(statements.all, &History::decode);
}
