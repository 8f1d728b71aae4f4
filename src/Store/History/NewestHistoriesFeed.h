#pragma once

#include "Settings/HistorySortOrder.h"
#include "Store/History/History.h"

#include <QList>
#include <QSet>

#include <memory>
#include <vector>

class Database;
class DatabaseWriter;
class RowChangeJournal;

// The newest histories as a list that shows the start of each row reads them (withShownTitles), without a search,
// newest copy or newest capture first: read whole once, and from then on only the rows that writes changed (a
// journal of the history table's changes names them). A copy then costs the reading of its own row, where the
// whole read loads every long text among the newest to cut it. The reads must run one at a time, as an
// observation's fetches do; any thread.
class NewestHistoriesFeed final {
public:
    // Starts journaling the history table's changes.
    NewestHistoriesFeed(DatabaseWriter& database, HistorySortOrder order, qint64 limit, qsizetype titleLength);

    struct Listing {
        QList<History> histories;
        // How many commits that changed the histories the read covers (see hasUnreadChanges).
        quint64 commitsRead = 0;
    };
    // The first `limit` histories in the order, as historiesQuery lists them. Throws DatabaseError or
    // RowDecodingError; the next read is then a whole one.
    Listing read(Database& db);

    // Whether a commit changed the histories after the read that covered `commitsRead` took its changes: a read
    // that brings them is then on its way or about to start. Any thread.
    bool hasUnreadChanges(quint64 commitsRead) const;

    HistorySortOrder order() const { return m_order; }

private:
    // One history held, with what places it: its date in seconds, and its copy sequence (0 by creation date) and
    // row number, which order one second's histories (historyOrdering).
    struct Held {
        History history;
        double date = 0;
        qint64 sequence = 0;
        qint64 rowID = 0;
    };

    void readAll(Database& db);
    void readChanged(Database& db, const QSet<qint64>& changed);
    // The rows of the request with their row numbers, in the order the request gives them.
    std::vector<Held> fetch(Database& db, const Request& request) const;
    bool isNewer(const Held& a, const Held& b) const;

    std::shared_ptr<RowChangeJournal> m_journal;
    const HistorySortOrder m_order;
    const qint64 m_limit;
    const qsizetype m_titleLength;
    // The listing read, in its order.
    std::vector<Held> m_held;
    // Whether the listing holds every history (there are fewer than the limit).
    bool m_holdsAll = false;
    bool m_complete = false;
};
