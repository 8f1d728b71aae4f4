/*
 * Holds the start of each history's title and textContent in one byte array, so that a search the
 * index cannot narrow is decided in memory for most rows. termsOf makes the patterns, append
 * stores the texts in order, and matches gives a verdict or none. The ids left undecided go to
 * matchingHistoryIDsStatement for SQLite to settle.
 */
#include "Store/History/HistorySearchTexts.h"

#include "Database/Request.h"
#include "Extensions/SearchTokens.h"
#include "Store/History/History.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/UUIDText.h"

SqlStatement HistorySearchTexts::statement()
{
    using C = History::TableColumns;
    const TableDescription columns{ History::table().name, { C::id, C::title, C::textContent } };
    return Request(columns).selectStatement();
}

std::optional<QList<LikePattern>> HistorySearchTexts::termsOf(const QString& text)
{
    QList<LikePattern> terms;
    for (const QString& term : searchTokens(text)) {
        // Each token becomes a contains-pattern; a single token LikePattern refuses leaves the
        // whole search to SQLite.
        std::optional<LikePattern> pattern = LikePattern::make(u'%' + term + u'%');
        if (!pattern) {
            return std::nullopt;
        }
        terms.append(std::move(*pattern));
    }
    // An empty list would make matches() true for every history, so no tokens gives none.
    if (terms.isEmpty()) {
        return std::nullopt;
    }
    return terms;
}

void HistorySearchTexts::append(const QUuid& id, QByteArrayView title, QByteArrayView textContent)
{
    m_ids.append(id);
    appendText(title);
    appendText(textContent);
}

void HistorySearchTexts::appendText(QByteArrayView start)
{
    if (const qsizetype nul = start.indexOf('\0'); nul >= 0) {
        start = start.first(nul); // LIKE reads no further
    }
    Held held = Held::Whole;
    // Example: with a three-byte character at bytes 254–256, bytes 256 and 255 are continuation
    // bytes, so the cut moves back to 254 and the text is held as Start.
    if (start.size() > heldBytes) {
        // Cut where a character starts, as SQLite counts them (malformed bytes included).
        qsizetype cut = heldBytes;
        while (cut > 0 && (uchar(start[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        start = start.first(cut);
        held = Held::Start;
    }
    // The end is recorded whatever happens, which keeps history i's texts at 2i and 2i + 1.
    if (!appendFoldedLikeText(m_bytes, start)) {
        held = Held::Nothing;
    }
    m_ends.append(m_bytes.size());
    m_held.append(held);
}

void HistorySearchTexts::squeeze()
{
    m_ids.squeeze();
    m_bytes.squeeze();
    m_ends.squeeze();
    m_held.squeeze();
}

std::optional<bool> HistorySearchTexts::termMatches(qsizetype text, const LikePattern& term) const
{
    // A text's bytes run from the previous text's end up to its own.
    const qsizetype begin = text == 0 ? 0 : m_ends[text - 1];
    const QByteArrayView held(m_bytes.constData() + begin, m_ends[text] - begin);
    switch (m_held[text]) {
    case Held::Whole:
        return term.matches(held);
    case Held::Start:
        // A held start can only prove a match, when every text beginning with it matches; anything
        // else stays undecided.
        return term.matchesEveryTextStartingWith(held) ? std::optional(true) : std::nullopt;
    case Held::Nothing:
        break;
    }
    return std::nullopt;
}

std::optional<bool> HistorySearchTexts::matches(
    qsizetype index, const QList<LikePattern>& terms, bool extractTextFromImages) const
{
    bool known = true;
    for (const LikePattern& term : terms) {
        std::optional<bool> found = termMatches(2 * index, term);
        // textContent is read only when image text is searched and the title did not match. Either
        // text matching gives true, both missing gives false, and any other mix is unknown.
        if (found != true && extractTextFromImages) {
            const std::optional<bool> inTextContent = termMatches(2 * index + 1, term);
            if (inTextContent == true || (found == false && inTextContent == false)) {
                found = inTextContent;
            } else {
                found = std::nullopt;
            }
        }
        // One term known to miss settles false at once, even after unknown terms.
        if (found == false) {
            return false;
        }
        known = known && found.has_value();
    }
    return known ? std::optional(true) : std::nullopt;
}

SqlStatement matchingHistoryIDsStatement(
    const QString& text, bool extractTextFromImages, const std::optional<QList<QUuid>>& ids)
{
    SqlExpression filter = historySearchFilter(text, extractTextFromImages);
    if (ids) {
        QList<SqlValue> values;
        values.reserve(ids->size());
        for (const QUuid& id : *ids) {
            values.append(SqlValue(UUIDText::lowercase(id)));
        }
        // Ids are compared in their lower-case text form, and the id list narrows the filter
        // before the search condition.
        filter = History::TableColumns::id.in(values) && filter;
    }
    const TableDescription idColumn{ History::table().name, { History::TableColumns::id } };
    return Request(idColumn).filter(filter).selectStatement();
}
