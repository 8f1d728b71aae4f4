#include "Store/History/NewestHistories.h"

#include "Database/Database.h"
#include "Extensions/SearchTokens.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/HistorySearchIndex.h"
#include "Store/RowCoding.h"

#include <QStringList>

#include <algorithm>

namespace {

QList<Ordering> orderingOf(HistorySortOrder order)
{
    return historyOrdering(
        order == HistorySortOrder::DateCopied ? HistoryOrderingKey::CopiedAt : HistoryOrderingKey::CreatedAt);
}

// The columns a list that shows the start of each title reads in place of the whole title and text content.
Request shownPart(const Request& request, std::optional<qsizetype> titleLength)
{
    return titleLength ? withShownTitles(request, *titleLength) : request;
}

} // namespace

Request withShownTitles(const Request& request, qsizetype titleLength)
{
    const QString title = History::TableColumns::title.quotedName();
    const SqlExpression cut{
        QStringLiteral("substr(%1, 1, CASE WHEN %1 LIKE ? OR %1 LIKE ? OR %1 LIKE ? THEN ? ELSE ? END)").arg(title),
        { SqlValue(QStringLiteral("http:%")), SqlValue(QStringLiteral("https:%")), SqlValue(QStringLiteral("mailto:%")),
            SqlValue(qint64(std::max(titleLength, linkTitleLength))), SqlValue(qint64(titleLength)) }
    };
    return request.selecting(History::TableColumns::title, cut)
        .selecting(History::TableColumns::textContent, SqlExpression{ QStringLiteral("''"), {} });
}

Request newestHistoriesRequest(HistorySortOrder order, qint64 limit)
{
    return Request(History::table()).order(orderingOf(order)).limit(limit);
}

NewestHistoriesStatements newestHistoriesStatements(const QString& text, HistorySortOrder order, qint64 limit,
    bool extractTextFromImages, std::optional<qsizetype> titleLength)
{
    const QList<Ordering> ordering = orderingOf(order);
    NewestHistoriesStatements statements;
    statements.all = shownPart(
        Request(History::table()).filter(historySearchFilter(text, extractTextFromImages)).order(ordering).limit(limit),
        titleLength)
                         .selectStatement();
    const QStringList terms = searchTokens(text);
    statements.candidateCount = HistorySearchIndex::candidateCount(terms, newestHistoriesWalkedFrom);
    if (statements.candidateCount.sql.isEmpty()) {
        return statements;
    }
    statements.walk = shownPart(
        Request(History::table())
            .filter(HistorySearchIndex::candidatesTestedInOrder(terms) && historyTextMatch(text, extractTextFromImages))
            .order(ordering)
            .limit(limit),
        titleLength)
                          .selectStatement();
    return statements;
}

QList<History> fetchNewestHistories(
    Database& db, const QString& text, HistorySortOrder order, qint64 limit, std::optional<qsizetype> titleLength)
{
    return fetchNewestHistories(
        db, newestHistoriesStatements(text, order, limit, Shared<bool>(extractTextFromImagesKey).get(), titleLength));
}

QList<History> fetchNewestHistories(Database& db, const NewestHistoriesStatements& statements)
{
    if (!statements.candidateCount.sql.isEmpty()) {
        if (db.fetchInt(statements.candidateCount).value_or(0) >= newestHistoriesWalkedFrom) {
            return db.fetchAll<History>(statements.walk, &History::decode);
        }
    }
    return db.fetchAll<History>(statements.all, &History::decode);
}

SqlStatement newestHistoryIDStatement(HistorySortOrder order, qint64 position)
{
    QStringList terms;
    for (const Ordering& ordering : orderingOf(order)) {
        terms.append(ordering.sql);
    }
    return { QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1 OFFSET ?")
                 .arg(History::TableColumns::id.quotedName(), Column::quotedIdentifier(History::table().name),
                     terms.join(QLatin1String(", "))),
        { SqlValue(std::max<qint64>(position - 1, 0)) } };
}

std::optional<QUuid> fetchNewestHistoryID(Database& db, HistorySortOrder order, qint64 position)
{
    return db.fetchOne<QUuid>(newestHistoryIDStatement(order, position), [](const Row& row) {
        RowDecoder decoder(row);
        return decoder.required(decoder.uuid());
    });
}
