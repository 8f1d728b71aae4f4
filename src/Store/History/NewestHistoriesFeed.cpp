#include "Store/History/NewestHistoriesFeed.h"

#include "Database/Database.h"
#include "Database/DatabaseWriter.h"
#include "Database/RowChangeJournal.h"
#include "Store/History/HistoriesByID.h"
#include "Store/History/NewestHistories.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace {

const Column& listingDateColumn(HistorySortOrder order)
{
    return order == HistorySortOrder::DateCopied ? History::TableColumns::copiedAt : History::TableColumns::createdAt;
}

// What orders the histories of one date before their row numbers: the sequence of a copy date; none of a creation
// date (a constant).
QString listingSequence(HistorySortOrder order)
{
    return order == HistorySortOrder::DateCopied ? History::TableColumns::copySequence.quotedName()
                                                 : QStringLiteral("0");
}

} // namespace

NewestHistoriesFeed::NewestHistoriesFeed(
    DatabaseWriter& database, HistorySortOrder order, qint64 limit, qsizetype titleLength)
    : m_journal(database.journalRowChanges(History::table().name))
    , m_order(order)
    , m_limit(limit)
    , m_titleLength(titleLength)
{
}

NewestHistoriesFeed::Listing NewestHistoriesFeed::read(Database& db)
{
    Listing listing;
    // Taken before the first statement, so that the read sees every change the journal names.
    const std::optional<QSet<qint64>> changed = m_journal->take(&listing.commitsRead);
    const bool whole = !m_complete || !changed;
    m_complete = false; // until this read is through
    if (whole) {
        readAll(db);
    } else {
        readChanged(db, *changed);
    }
    m_complete = true;
    listing.histories.reserve(qsizetype(m_held.size()));
    for (const Held& held : m_held) {
        listing.histories.append(held.history);
    }
    return listing;
}

bool NewestHistoriesFeed::hasUnreadChanges(quint64 commitsRead) const
{
    return m_journal->commitCount() > commitsRead;
}

std::vector<NewestHistoriesFeed::Held> NewestHistoriesFeed::fetch(Database& db, const Request& request) const
{
    const SqlStatement statement = withShownTitles(request, m_titleLength)
                                       .alsoSelecting({ listingDateColumn(m_order).quotedName(), {} })
                                       .alsoSelecting({ listingSequence(m_order), {} })
                                       .alsoSelecting({ QStringLiteral("rowid"), {} })
                                       .selectStatement();
    const int dateIndex = int(History::table().columns.size());
    std::vector<Held> rows;
    db.forEachRow(statement.sql, statement.arguments, [&](const Row& row) {
        rows.push_back(
            { History::decode(row), row.real(dateIndex), row.int64(dateIndex + 1), row.int64(dateIndex + 2) });
    });
    return rows;
}

bool NewestHistoriesFeed::isNewer(const Held& a, const Held& b) const
{
    return std::tie(a.date, a.sequence, a.rowID) > std::tie(b.date, b.sequence, b.rowID);
}

void NewestHistoriesFeed::readAll(Database& db)
{
    m_held = fetch(db, newestHistoriesRequest(m_order, m_limit));
    m_holdsAll = qint64(m_held.size()) < m_limit;
}

// The rows that changed are read again: those gone or changed leave the listing, and those now no older than its
// last row come in at their place. When rows left and none took their place, the listing is filled up with the
// next older rows, read through the date's index from where it ended.
void NewestHistoriesFeed::readChanged(Database& db, const QSet<qint64>& changed)
{
    std::vector<Held> read;
    forEachPartOfHistoryRows(QList<qint64>(changed.cbegin(), changed.cend()), [&](const SqlExpression& rows) {
        std::vector<Held> part = fetch(db, Request(History::table()).filter(rows));
        std::move(part.begin(), part.end(), std::back_inserter(read));
    });
    if (m_held.empty() && !m_holdsAll) {
        readAll(db); // nothing to go on: cannot happen with a limit above zero
        return;
    }
    const std::optional<Held> last = m_holdsAll ? std::nullopt : std::optional(m_held.back());
    std::erase_if(m_held, [&](const Held& held) { return changed.contains(held.rowID); });
    const auto newer = [this](const Held& a, const Held& b) { return isNewer(a, b); };
    for (Held& row : read) {
        if (!last || !isNewer(*last, row)) { // the last row itself, changed, may stay where it was
            m_held.insert(std::upper_bound(m_held.begin(), m_held.end(), row, newer), std::move(row));
        }
    }
    if (last && qint64(m_held.size()) < m_limit) {
        const QString date = listingDateColumn(m_order).quotedName();
        const SqlExpression older{
            QStringLiteral("%1 <= ? AND (%1, %2, rowid) < (?, ?, ?)").arg(date, listingSequence(m_order)),
            { SqlValue(last->date), SqlValue(last->date), SqlValue(last->sequence), SqlValue(last->rowID) }
        };
        const qint64 wanted = m_limit - qint64(m_held.size());
        std::vector<Held> next = fetch(db, newestHistoriesRequest(m_order, wanted).filter(older));
        m_holdsAll = qint64(next.size()) < wanted;
        std::move(next.begin(), next.end(), std::back_inserter(m_held));
    }
    if (qint64(m_held.size()) > m_limit) {
        m_held.erase(m_held.begin() + m_limit, m_held.end());
        m_holdsAll = false;
    }
}
