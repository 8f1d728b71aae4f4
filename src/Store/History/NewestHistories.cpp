#include "Store/History/NewestHistories.h"

#include "Database/Database.h"
#include "Extensions/SearchTokens.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/HistorySearchIndex.h"

#include <QStringList>

namespace {

QList<Ordering> orderingOf(HistorySortOrder order)
{
    return historyOrdering(
        order == HistorySortOrder::DateCopied ? HistoryOrderingKey::CopiedAt : HistoryOrderingKey::CreatedAt);
}

} // namespace

Request newestHistoriesRequest(HistorySortOrder order, qint64 limit)
{
    return Request(History::table()).order(orderingOf(order)).limit(limit);
}

NewestHistoriesStatements newestHistoriesStatements(
    const QString& text, HistorySortOrder order, qint64 limit, bool extractTextFromImages)
{
    const QList<Ordering> ordering = orderingOf(order);
    NewestHistoriesStatements statements;
    statements.all = Request(History::table())
                         .filter(historySearchFilter(text, extractTextFromImages))
                         .order(ordering)
                         .limit(limit)
                         .selectStatement();
    const QStringList terms = searchTokens(text);
    statements.candidateCount = HistorySearchIndex::candidateCount(terms, newestHistoriesWalkedFrom);
    if (statements.candidateCount.sql.isEmpty()) {
        return statements;
    }
    statements.walk = Request(History::table())
                          .filter(HistorySearchIndex::candidatesTestedInOrder(terms)
                              && historyTextMatch(text, extractTextFromImages))
                          .order(ordering)
                          .limit(limit)
                          .selectStatement();
    return statements;
}

QList<History> fetchNewestHistories(Database& db, const QString& text, HistorySortOrder order, qint64 limit)
{
    const NewestHistoriesStatements statements
        = newestHistoriesStatements(text, order, limit, Shared<bool>(extractTextFromImagesKey).get());
    if (!statements.candidateCount.sql.isEmpty()) {
        if (db.fetchInt(statements.candidateCount).value_or(0) >= newestHistoriesWalkedFrom) {
            return db.fetchAll<History>(statements.walk, &History::decode);
        }
    }
    return db.fetchAll<History>(statements.all, &History::decode);
}
