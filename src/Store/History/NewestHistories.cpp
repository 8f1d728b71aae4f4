#include "Store/History/NewestHistories.h"

#include "Database/Database.h"
#include "Extensions/SearchTokens.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/HistorySearchIndex.h"

#include <QStringList>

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
    // Without the search index's help `all` already walks the date's index in order and stops at the
    // page's end; only a search the index narrows can meet a term so common that its candidates are many.
    if (match.isEmpty() || HistorySearchIndex::candidates(searchTokens(text)).isEmpty()) {
        return statements;
    }
    // The latest rows come from the date's index in order and are searched as they come; the page is
    // sorted again only among them.
    const SqlStatement latest
        = Request(History::table()).order({ ordering }).limit(newestHistoriesSearchedFirst).selectStatement();
    QStringList columns;
    for (const Column& column : History::table().columns) {
        columns.append(column.quotedName());
    }
    statements.recent.sql = QStringLiteral("SELECT %1 FROM (%2) WHERE %3 ORDER BY %4 LIMIT ?")
                                .arg(columns.join(QLatin1String(", ")), latest.sql, match.sql, ordering.sql);
    statements.recent.arguments = latest.arguments + match.arguments;
    statements.recent.arguments.append(limit);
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
