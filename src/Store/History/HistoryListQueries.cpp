#include "Store/History/HistoryListQueries.h"

#include "Extensions/SearchTokens.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/History.h"
#include "Store/History/HistorySearchIndex.h"

std::optional<ContentType> historyListContentType(HistoryList list)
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
        return ContentType::Data;
    case HistoryList::All:
        break;
    }
    return std::nullopt;
}

SqlExpression historyListFilter(HistoryList list)
{
    const std::optional<ContentType> type = historyListContentType(list);
    if (!type) {
        return SqlExpression::all();
    }
    return History::TableColumns::contentType == SqlValue(ContentTypes::rawValue(*type));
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

Request historiesQuery(const QString& text, HistoryList list, HistorySortOrder order)
{
    const HistoryOrderingKey key
        = order == HistorySortOrder::DateCopied ? HistoryOrderingKey::CopiedAt : HistoryOrderingKey::CreatedAt;
    return Request(History::table())
        .filter(historyListFilter(list) && historySearchFilter(text))
        .order(historyOrdering(key));
}
