#pragma once

#include <QSet>
#include <QString>

#include <mutex>
#include <optional>

// The rows of one table that committed writes inserted, updated or deleted, by rowid, for a reader that keeps
// what it read and reads again only what changed (DatabaseWriter::journalRowChanges). Past `capacity` rows it
// keeps no list: everything must be read again. It also counts the commits that changed the table, so that a
// reader can tell whether a change is still on its way to it. Thread-safe.
class RowChangeJournal final {
public:
    static constexpr qsizetype capacity = 4096;

    explicit RowChangeJournal(QString table);

    // The table, its name in lower case.
    const QString& table() const { return m_table; }

    // The rowids changed since the last take(), and empties the journal; none when more changed than it keeps.
    // A reader takes them before its read transaction's first statement, so that every change they name is one
    // it then sees.
    // With `commitsTaken`, also says how many commits that take covers (commitCount() at that moment).
    std::optional<QSet<qint64>> take(quint64* commitsTaken = nullptr);

    // How many commits changed the table since the journal began. A reader whose last take() covered fewer has
    // changes still to read.
    quint64 commitCount() const;

    // A commit changed these rows (`overflowed`: more, unnamed). Called by the writer after each commit.
    void record(const QSet<qint64>& rowIDs, bool overflowed);

private:
    const QString m_table;
    mutable std::mutex m_mutex;
    QSet<qint64> m_rowIDs;
    bool m_overflowed = false;
    quint64 m_commits = 0;
};
