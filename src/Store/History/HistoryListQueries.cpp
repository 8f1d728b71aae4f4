#include "Store/History/HistoryListQueries.h"

#include "Database/Database.h"
#include "Extensions/SearchTokens.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistorySearchIndex.h"
#include "Store/RecordQueries.h"

#include <QStringList>

namespace {

ContentType contentTypeOf(HistoryList list)
{
    switch (list) {
    case HistoryList::PlainText:
        return ContentType::PlainText;
    case HistoryList::RichText:
        return ContentType::RTF;
    case HistoryList::Link:
        return ContentType::URL;
    case HistoryList::File:
        return ContentType::File;
    case HistoryList::Image:
        return ContentType::Image;
    case HistoryList::Color:
        return ContentType::Color;
    case HistoryList::Data:
    case HistoryList::All:
        break;
    }
    return ContentType::Data;
}

HistoryOrderingKey orderingKey(HistorySortOrder order)
{
    return order == HistorySortOrder::DateCopied ? HistoryOrderingKey::CopiedAt : HistoryOrderingKey::CreatedAt;
}

} // namespace

SqlExpression historyListFilter(HistoryList list)
{
    if (list == HistoryList::All) {
        return SqlExpression::all();
    }
    return History::TableColumns::contentType == SqlValue(ContentTypes::rawValue(contentTypeOf(list)));
}

SqlExpression historyTextMatch(const QString& text, bool extractTextFromImages)
{
    SqlExpression condition = SqlExpression::all();
    for (const QString& term : searchTokens(text)) {
        const QString pattern = u'%' + term + u'%';
        SqlExpression termCondition = History::TableColumns::title.like(pattern);
        if (extractTextFromImages) {
            termCondition = termCondition || History::TableColumns::textContent.like(pattern);
        }
        condition = condition && termCondition;
    }
    return condition;
}

SqlExpression historySearchFilter(const QString& text, bool extractTextFromImages)
{
    return HistorySearchIndex::candidates(searchTokens(text)) && historyTextMatch(text, extractTextFromImages);
}

SqlExpression historySearchFilter(const QString& text)
{
    return historySearchFilter(text, Shared<bool>(extractTextFromImagesKey).get());
}

namespace {

Request historiesRequest(const QString& text, HistoryList list, HistorySortOrder order, bool extractTextFromImages)
{
    return Request(History::table())
        .filter(historyListFilter(list) && historySearchFilter(text, extractTextFromImages))
        .order({ historyOrdering(orderingKey(order)) });
}

} // namespace

Request historiesQuery(const QString& text, HistoryList list, HistorySortOrder order)
{
    return historiesRequest(text, list, order, Shared<bool>(extractTextFromImagesKey).get());
}

PasteListStatements pasteListStatements(const QString& text, HistorySortOrder order)
{
    const bool extractTextFromImages = Shared<bool>(extractTextFromImagesKey).get();
    PasteListStatements statements;
    statements.all = historiesRequest(text, HistoryList::All, order, extractTextFromImages)
                         .limit(pasteListHistoryLimit)
                         .selectStatement();
    const SqlExpression match = historyTextMatch(text, extractTextFromImages);
    if (match.isEmpty()) {
        return statements;
    }
    // The latest rows come from the date's index in order; the search runs over them as they come and
    // stops at the page's end.
    const Ordering ordering = historyOrdering(orderingKey(order));
    const SqlStatement recent
        = Request(History::table()).order({ ordering }).limit(pasteListRecentRows).selectStatement();
    QStringList columns;
    for (const Column& column : History::table().columns) {
        columns.append(column.quotedName());
    }
    statements.newest.sql = QStringLiteral("SELECT %1 FROM (%2) WHERE %3 ORDER BY %4 LIMIT ?")
                                .arg(columns.join(QLatin1String(", ")), recent.sql, match.sql, ordering.sql);
    statements.newest.arguments = recent.arguments + match.arguments;
    statements.newest.arguments.append(pasteListHistoryLimit);
    return statements;
}

QList<History> fetchPasteListHistories(Database& db, const QString& text, HistorySortOrder order)
{
    const PasteListStatements statements = pasteListStatements(text, order);
    if (!statements.newest.sql.isEmpty()) {
        QList<History> newest = db.fetchAll<History>(statements.newest, &History::decode);
        if (newest.size() == pasteListHistoryLimit) {
            return newest;
        }
    }
    return db.fetchAll<History>(statements.all, &History::decode);
}
