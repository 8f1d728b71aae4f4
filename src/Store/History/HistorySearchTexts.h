#pragma once

#include "Database/LikePattern.h"
#include "Database/SqlStatement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The start of histories' searched texts ("title" and "textContent") held in memory with their ids, in the
// order they were added, for searches the search index cannot narrow (no term holds three characters free of "%" and
// "_"), which would otherwise read every row. Matching gives historyTextMatch's answer for a history, or none when the
// held start cannot tell: a longer text whose start does not decide, or stored bytes that are not well-formed UTF-8.
class HistorySearchTexts final {
public:
    // At most this many bytes of each text are held, in whole characters: most copies whole, and at 100,000
    // histories some 25 MB at most for their titles.
    static constexpr qsizetype heldBytes = 256;

    // The statement of what append() takes from every row of "histories": its id, "title" and "textContent".
    // The texts are read whole: SQLite loads a whole value to take its start anyway, and a short one is read in
    // place.
    static SqlStatement statement();

    // The terms of a search as historyTextMatch reads them; none when SQLite must decide (it refuses one as a
    // pattern) or when there is no term.
    static std::optional<QList<LikePattern>> termsOf(const QString& text);

    // Adds the next history, given its "title" and "textContent" as stored (their UTF-8).
    void append(const QUuid& id, QByteArrayView title, QByteArrayView textContent);
    // Frees the room kept for more histories.
    void squeeze();
    qsizetype size() const { return m_ids.size(); }
    const QUuid& idAt(qsizetype index) const { return m_ids[index]; }

    // Whether historyTextMatch(text, extractTextFromImages) holds for the history at `index` (terms from
    // termsOf(text)); none when it takes the whole texts to tell.
    std::optional<bool> matches(qsizetype index, const QList<LikePattern>& terms, bool extractTextFromImages) const;

private:
    enum class Held : quint8 { Whole, Start, Nothing };

    void appendText(QByteArrayView start);
    std::optional<bool> termMatches(qsizetype text, const LikePattern& term) const;

    // The texts one after another: the title of history i is text 2i, its textContent text 2i + 1.
    QList<QUuid> m_ids;
    QByteArray m_bytes;
    QList<qsizetype> m_ends;
    QList<Held> m_held;
};

// The statement of the ids of the histories matching a search (historySearchFilter(text, extractTextFromImages)):
// those among `ids` (the histories whose held texts cannot decide), or, without ids, every one.
SqlStatement matchingHistoryIDsStatement(
    const QString& text, bool extractTextFromImages, const std::optional<QList<QUuid>>& ids = std::nullopt);
