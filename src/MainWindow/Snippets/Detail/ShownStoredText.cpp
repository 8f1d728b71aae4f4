#include "MainWindow/Snippets/Detail/ShownStoredText.h"

#include <algorithm>

namespace {

constexpr char16_t paragraphSeparator = 0x2029;
constexpr char16_t lineSeparator = 0x2028;
constexpr char16_t beginningOfFrame = 0xfdd0;
constexpr char16_t endOfFrame = 0xfdd1;

// How many stored characters, from `position`, the document shows as `shown`; 0 when they cannot be its.
qsizetype storedLength(const QString& stored, qsizetype position, QChar shown)
{
    const QChar c = stored.at(position);
    if (c == shown) {
        return 1;
    }
    if (shown == QChar(paragraphSeparator)) {
        if (c == u'\r' && position + 1 < stored.size() && stored.at(position + 1) == u'\n') {
            return 2;
        }
        const bool breaks = c == u'\n' || c == u'\r' || c == QChar(beginningOfFrame) || c == QChar(endOfFrame);
        return breaks ? 1 : 0;
    }
    // A line separator the user typed is stored as LF, and the document shows it back as typed.
    return shown == QChar(lineSeparator) && c == u'\n' ? 1 : 0;
}

// Where each shown character comes from in the stored text; all typed when the two do not match.
QList<qsizetype> storedStarts(const QString& stored, const QString& shown)
{
    QList<qsizetype> starts;
    starts.reserve(shown.size());
    qsizetype position = 0;
    for (const QChar c : shown) {
        const qsizetype length = position < stored.size() ? storedLength(stored, position, c) : 0;
        if (length == 0) {
            return {};
        }
        starts.append(position);
        position += length;
    }
    return position == stored.size() ? starts : QList<qsizetype>();
}

QString asStoredText(QChar typed)
{
    return typed == QChar(paragraphSeparator) || typed == QChar(lineSeparator) ? QStringLiteral("\n") : QString(typed);
}

} // namespace

ShownStoredText::ShownStoredText(QString stored, QString shown)
    : m_stored(std::move(stored))
    , m_firstShown(std::move(shown))
{
    const QList<qsizetype> starts = storedStarts(m_stored, m_firstShown);
    m_firstCharacters.reserve(m_firstShown.size());
    for (qsizetype i = 0; i < m_firstShown.size(); ++i) {
        Character character{ m_firstShown.at(i) };
        if (!starts.isEmpty()) {
            const qsizetype end = i + 1 < starts.size() ? starts.at(i + 1) : m_stored.size();
            character.start = starts.at(i);
            character.length = end - starts.at(i);
        }
        m_firstCharacters.append(character);
    }
    reset();
}

void ShownStoredText::reset()
{
    m_shown = m_firstShown;
    m_characters = m_firstCharacters;
}

qsizetype ShownStoredText::gapBefore(qsizetype shownPosition) const
{
    qsizetype index = 0;
    for (qsizetype seen = 0; seen < shownPosition; ++index) {
        if (m_characters.at(index).isShown()) {
            ++seen;
        }
    }
    return index;
}

void ShownStoredText::insertAt(qsizetype gapStart, qsizetype gapEnd, QStringView inserted)
{
    if (inserted.isEmpty()) {
        return;
    }
    // An undo puts back what an edit deleted, in its place: among the runs of deleted characters there that read
    // as the inserted text, the one deleted last comes back. A long run of one repeated character offers many
    // runs; the ones nearest the edit are enough.
    constexpr int runsLookedAt = 64;
    QString deleted;
    deleted.reserve(gapEnd - gapStart);
    for (qsizetype i = gapStart; i < gapEnd; ++i) {
        deleted += m_characters.at(i).shown;
    }
    qsizetype best = -1;
    qint64 bestEdit = 0;
    qsizetype from = deleted.lastIndexOf(inserted);
    for (int looked = 0; from >= 0 && looked < runsLookedAt; ++looked) {
        qint64 edit = 0;
        for (qsizetype i = 0; i < inserted.size(); ++i) {
            edit = std::max(edit, m_characters.at(gapStart + from + i).deletedBy);
        }
        if (edit > bestEdit) {
            best = from;
            bestEdit = edit;
        }
        from = from > 0 ? deleted.lastIndexOf(inserted, from - 1) : -1;
    }
    if (best >= 0) {
        for (qsizetype i = gapStart + best; i < gapStart + best + inserted.size(); ++i) {
            m_characters[i].deletedBy = 0;
        }
        return;
    }
    QList<Character> typed;
    typed.reserve(inserted.size());
    for (const QChar c : inserted) {
        typed.append(Character{ c });
    }
    m_characters.insert(gapEnd, typed.size(), Character{});
    std::copy(typed.cbegin(), typed.cend(), m_characters.begin() + gapEnd);
}

void ShownStoredText::follow(const QString& edited)
{
    const qsizetype common = std::min(m_shown.size(), edited.size());
    qsizetype prefix = 0;
    while (prefix < common && m_shown.at(prefix) == edited.at(prefix)) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (
        suffix < common - prefix && m_shown.at(m_shown.size() - 1 - suffix) == edited.at(edited.size() - 1 - suffix)) {
        ++suffix;
    }
    const qsizetype removed = m_shown.size() - prefix - suffix;
    const qsizetype added = edited.size() - prefix - suffix;
    if (removed == 0 && added == 0) {
        return;
    }
    if (edited == m_firstShown) {
        reset();
        return;
    }
    // The removed characters stay where they were, no longer shown; the gap is every deleted character between
    // the shown ones around the edit.
    const qsizetype gapStart = gapBefore(prefix);
    qsizetype gapEnd = gapStart;
    ++m_edits;
    for (qsizetype left = removed; left > 0 || (gapEnd < m_characters.size() && !m_characters.at(gapEnd).isShown());
         ++gapEnd) {
        if (m_characters.at(gapEnd).isShown()) {
            m_characters[gapEnd].deletedBy = m_edits;
            --left;
        }
    }
    insertAt(gapStart, gapEnd, QStringView(edited).mid(prefix, added));
    m_shown = edited;
}

QString ShownStoredText::text() const
{
    if (m_shown == m_firstShown) {
        return m_stored;
    }
    QString text;
    text.reserve(m_stored.size() + m_shown.size());
    for (const Character& character : m_characters) {
        if (!character.isShown()) {
            continue;
        }
        if (character.length > 0) {
            text += QStringView(m_stored).mid(character.start, character.length);
        } else {
            text += asStoredText(character.shown);
        }
    }
    return text;
}
