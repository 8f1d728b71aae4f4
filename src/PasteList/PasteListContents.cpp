#include "PasteList/PasteListContents.h"

#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/SearchTokens.h"
#include "HistoryRow/HistoryRowText.h"
#include "PasteList/PasteRowLayout.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/RecordQueries.h"
#include "Widgets/HistorySortOrderMenu.h"

#include <algorithm>
#include <exception>

namespace {

constexpr int numberedRows = 10;

bool isSpaceOrTab(QChar character)
{
    return character == u' ' || character == u'\t';
}

// The rows of one read of `table`; none, logged, when it fails.
template <typename Record, typename Fetch>
QList<Record> readOrNothing(DatabaseWriter& reader, const QString& table, const Fetch& fetch)
{
    try {
        return reader.read([&](Database& db) { return fetch(db); });
    } catch (const std::exception& error) {
        qCWarning(lcInterface) << "The paste list could not read" << table << ":" << error.what();
    }
    return {};
}

} // namespace

QString trimmedPasteListQuery(const QString& query)
{
    qsizetype start = 0;
    qsizetype end = query.size();
    while (start < end && isSpaceOrTab(query.at(start))) {
        ++start;
    }
    while (end > start && isSpaceOrTab(query.at(end - 1))) {
        --end;
    }
    return query.mid(start, end - start);
}

PasteListRequest pasteListRequest(const QString& query, PasteListFilterType filter, HistorySortOrder order)
{
    const QString trimmed = trimmedPasteListQuery(query);
    PasteListRequest request;
    if (filter != PasteListFilterType::Snippets) {
        request.histories = newestHistoriesStatements(
            trimmed, order, pasteListHistoryLimit, Shared<bool>(extractTextFromImagesKey).get(), historyRowTextLength);
    }
    if (filter != PasteListFilterType::History) {
        request.snippets = Request(Snippet::table())
                               .filter(snippetSearchFilter(searchTokens(trimmed)))
                               .order({ snippetOrdering(SnippetOrderingKey::LastUsedAt) })
                               .limit(pasteListSnippetLimit);
    }
    return request;
}

PasteListContents fetchPasteListContents(DatabaseWriter& reader, const PasteListRequest& request)
{
    PasteListContents contents;
    if (request.histories) {
        contents.histories = readOrNothing<History>(
            reader, History::table().name, [&](Database& db) { return fetchNewestHistories(db, *request.histories); });
    }
    if (request.snippets) {
        contents.snippets = readOrNothing<Snippet>(
            reader, Snippet::table().name, [&](Database& db) { return fetchAll<Snippet>(db, *request.snippets); });
    }
    return contents;
}

PasteListContents fetchPasteListContents(
    DatabaseWriter& reader, const QString& query, PasteListFilterType filter, HistorySortOrder order)
{
    return fetchPasteListContents(reader, pasteListRequest(query, filter, order));
}

PasteListContents filteredPasteListContents(PasteListContents contents, PasteListFilterType filter)
{
    if (filter == PasteListFilterType::History) {
        contents.snippets.clear();
    } else if (filter == PasteListFilterType::Snippets) {
        contents.histories.clear();
    }
    return contents;
}

QList<PasteListItem> makePasteListItems(const PasteListContents& contents, HistorySortOrder order)
{
    QList<PasteListItem> items;
    items.reserve(contents.histories.size() + contents.snippets.size());
    for (const History& history : contents.histories) {
        PasteListItem item;
        item.history = history;
        item.date = sortDate(history, order);
        items.append(std::move(item));
    }
    for (const Snippet& snippet : contents.snippets) {
        PasteListItem item;
        item.snippet = snippet;
        item.date = sortDate(snippet, order);
        items.append(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(),
        [](const PasteListItem& left, const PasteListItem& right) { return left.date > right.date; });
    for (int position = 0; position < std::min<int>(numberedRows, items.size()); ++position) {
        items[position].order = pasteListOrder(position);
    }
    return items;
}

std::optional<int> pasteListOrder(int position)
{
    if (position < 0 || position >= numberedRows) {
        return std::nullopt;
    }
    return (position + 1) % numberedRows;
}
