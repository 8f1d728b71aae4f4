#include "Store/History/HistoryListSearch.h"

#include "Database/Database.h"
#include "Extensions/SearchTokens.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoriesByID.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/HistorySearchIndex.h"
#include "Store/UUIDText.h"

namespace {

// Past this many histories whose held texts cannot decide a search, reading them by id costs more than one
// pass over every row.
constexpr qsizetype maximumUndecidedLookups = 4000;

} // namespace

std::shared_ptr<const HistorySearchTexts> fetchHistorySearchTexts(Database& db, const SqlStatement& statement)
{
    auto texts = std::make_shared<HistorySearchTexts>();
    db.forEachRow(statement.sql, statement.arguments, [&](const Row& row) {
        if (const auto id = UUIDText::parseBytes(row.bytes(0))) {
            texts->append(*id, row.bytes(1), row.bytes(2));
        }
    });
    texts->squeeze();
    return texts;
}

std::optional<HistoryListSearch> HistoryListSearch::make(const QString& text)
{
    return make(text, Shared<bool>(extractTextFromImagesKey).get());
}

std::optional<HistoryListSearch> HistoryListSearch::make(const QString& text, bool extractTextFromImages)
{
    HistoryListSearch search;
    search.m_tokens = searchTokens(text);
    if (search.m_tokens.isEmpty()) {
        return std::nullopt;
    }
    search.m_text = text;
    search.m_extractTextFromImages = extractTextFromImages;
    if (HistorySearchIndex::matchExpression(search.m_tokens).isEmpty()) {
        search.m_terms = HistorySearchTexts::termsOf(text);
    }
    return search;
}

QSet<QUuid> HistoryListSearch::fetchIDs(Database& db, const HistorySearchTexts* texts) const
{
    if (!m_terms || !texts) {
        return fetchIDs(db, std::nullopt);
    }
    QSet<QUuid> ids;
    QList<QUuid> undecided;
    for (qsizetype i = 0; i < texts->size(); ++i) {
        const std::optional<bool> found = texts->matches(i, *m_terms, m_extractTextFromImages);
        if (!found) {
            undecided.append(texts->idAt(i));
        } else if (*found) {
            ids.insert(texts->idAt(i));
        }
    }
    if (undecided.size() > maximumUndecidedLookups) {
        return fetchIDs(db, std::nullopt); // one pass over every row costs less
    }
    for (qsizetype start = 0; start < undecided.size(); start += historyIDsPerStatement) {
        ids.unite(fetchIDs(db, undecided.mid(start, historyIDsPerStatement)));
    }
    return ids;
}

QSet<QUuid> HistoryListSearch::fetchIDs(Database& db, const std::optional<QList<QUuid>>& among) const
{
    const SqlStatement statement = matchingHistoryIDsStatement(m_text, m_extractTextFromImages, among);
    QSet<QUuid> ids;
    db.forEachRow(statement.sql, statement.arguments, [&](const Row& row) {
        if (const auto id = UUIDText::parseBytes(row.bytes(0))) {
            ids.insert(*id);
        }
    });
    return ids;
}
