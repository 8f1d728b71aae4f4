#include "Database/RowChangeJournal.h"

#include <utility>

RowChangeJournal::RowChangeJournal(QString table)
    : m_table(std::move(table).toLower())
{
}

std::optional<QSet<qint64>> RowChangeJournal::take(quint64* commitsTaken)
{
    std::lock_guard lock(m_mutex);
    if (commitsTaken) {
        *commitsTaken = m_commits;
    }
    QSet<qint64> rowIDs = std::exchange(m_rowIDs, {});
    if (std::exchange(m_overflowed, false)) {
        return std::nullopt;
    }
    return rowIDs;
}

quint64 RowChangeJournal::commitCount() const
{
    std::lock_guard lock(m_mutex);
    return m_commits;
}

void RowChangeJournal::record(const QSet<qint64>& rowIDs, bool overflowed)
{
    std::lock_guard lock(m_mutex);
    ++m_commits;
    if (m_overflowed) {
        return;
    }
    m_rowIDs.unite(rowIDs);
    if (overflowed || m_rowIDs.size() > capacity) {
        m_overflowed = true;
        m_rowIDs.clear();
    }
}
