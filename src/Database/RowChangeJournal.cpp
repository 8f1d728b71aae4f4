#include "Database/RowChangeJournal.h"

#include <utility>

RowChangeJournal::RowChangeJournal(QString table)
    : m_table(std::move(table).toLower())
{
}

std::optional<QSet<qint64>> RowChangeJournal::take()
{
    std::lock_guard lock(m_mutex);
    QSet<qint64> rowIDs = std::exchange(m_rowIDs, {});
    if (std::exchange(m_overflowed, false)) {
        return std::nullopt;
    }
    return rowIDs;
}

void RowChangeJournal::record(const QSet<qint64>& rowIDs, bool overflowed)
{
    std::lock_guard lock(m_mutex);
    if (m_overflowed) {
        return;
    }
    m_rowIDs.unite(rowIDs);
    if (overflowed || m_rowIDs.size() > capacity) {
        m_overflowed = true;
        m_rowIDs.clear();
    }
}
