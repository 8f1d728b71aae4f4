#include "MainWindow/Snippets/Detail/ShownStoredText.h"

#include <algorithm>
#include <functional>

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
    , m_kept(m_stored)
    , m_firstShown(std::move(shown))
{
    const QList<qsizetype> starts = storedStarts(m_stored, m_firstShown);
    m_characters.reserve(m_firstShown.size());
    for (qsizetype i = 0; i < m_firstShown.size(); ++i) {
        Character character{ m_firstShown.at(i) };
        character.typed = starts.isEmpty();
        if (!starts.isEmpty()) {
            const qsizetype end = i + 1 < starts.size() ? starts.at(i + 1) : m_stored.size();
            character.start = starts.at(i);
            character.length = end - starts.at(i);
        }
        m_characters.append(character);
    }
    m_shown = m_firstShown;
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

void ShownStoredText::insertAt(qsizetype gapStart, qsizetype gapEnd, QStringView inserted, Edit edit)
{
    if (inserted.isEmpty()) {
        return;
    }
    // Typing is taken as typed: a Return where a lone CR was deleted is a new line end, not that CR.
    if (edit == Edit::Typed) {
        gapStart = gapEnd;
    }
    // An undo puts back what the last edits deleted, in its place (one undo step may be several edits followed
    // here, such as Backspaces pressed one after another), among characters older edits deleted there; not what
    // this edit deleted itself.
    constexpr int editsLookedAt = 64;
    // An undo gives back what typing or a redo deleted; a redo gives back what an undo deleted.
    const auto undoes
        = [edit](const Character& character) { return (character.deletedIn == Edit::Undo) == (edit == Edit::Redo); };
    const auto restorable = [this, &undoes](const Character& character, qint64 since) {
        return character.deletedBy >= since && character.deletedBy != m_edits && undoes(character);
    };
    QList<qint64> edits;
    for (qsizetype i = gapStart; i < gapEnd; ++i) {
        if (const qint64 by = m_characters.at(i).deletedBy;
            by > 0 && by != m_edits && undoes(m_characters.at(i)) && !edits.contains(by)) {
            edits.append(by);
        }
    }
    std::sort(edits.begin(), edits.end(), std::greater<>());
    for (qsizetype e = 0; e < edits.size() && e < editsLookedAt; ++e) {
        QString reads;
        for (qsizetype i = gapStart; i < gapEnd && reads.size() <= inserted.size(); ++i) {
            if (restorable(m_characters.at(i), edits.at(e))) {
                reads += m_characters.at(i).shown;
            }
        }
        if (reads.size() > inserted.size()) {
            break;
        }
        if (reads == inserted) {
            for (qsizetype i = gapStart; i < gapEnd; ++i) {
                if (restorable(m_characters.at(i), edits.at(e))) {
                    m_characters[i].deletedBy = 0;
                }
            }
            return;
        }
    }
    // Else, among the runs of deleted characters there that read as the inserted text, the one deleted last comes
    // back. A long run of one repeated character offers many runs; the ones nearest the edit are enough.
    constexpr int runsLookedAt = 64;
    QString deleted;
    deleted.reserve(gapEnd - gapStart);
    for (qsizetype i = gapStart; i < gapEnd; ++i) {
        deleted += undoes(m_characters.at(i)) ? m_characters.at(i).shown : QChar(QChar::Null);
    }
    qsizetype best = -1;
    qint64 bestEdit = 0;
    qsizetype from = deleted.lastIndexOf(inserted);
    for (int looked = 0; from >= 0 && looked < runsLookedAt; ++looked) {
        qint64 deletedBy = 0;
        for (qsizetype i = 0; i < inserted.size(); ++i) {
            deletedBy = std::max(deletedBy, m_characters.at(gapStart + from + i).deletedBy);
        }
        if (deletedBy > bestEdit) {
            best = from;
            bestEdit = deletedBy;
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
        Character character{ c };
        character.typed = true;
        typed.append(character);
    }
    m_characters.insert(gapEnd, typed.size(), Character{});
    std::copy(typed.cbegin(), typed.cend(), m_characters.begin() + gapEnd);
}

bool ShownStoredText::Span::fits(const QString& before, const QString& after) const
{
    if (position < 0 || removed < 0 || added < 0 || position + removed > before.size()
        || before.size() - removed + added != after.size()) {
        return false;
    }
    const qsizetype kept = before.size() - position - removed;
    return QStringView(before).first(position) == QStringView(after).first(position)
        && QStringView(before).last(kept) == QStringView(after).last(kept);
}

void ShownStoredText::follow(const QString& edited, Edit edit, std::optional<Span> span)
{
    // The document also tells of changes to the formats of its characters, as characters replaced by themselves
    // (a Return in an empty paragraph first sets the paragraph's format); those leave every character as stored.
    if (edited == m_shown) {
        return;
    }
    qsizetype prefix = 0;
    qsizetype removed = 0;
    qsizetype added = 0;
    if (span && span->fits(m_shown, edited)) {
        // Where the document says the edit was: three line ends replaced by a typed one keep none of theirs,
        // which comparing the texts cannot tell from two of them deleted.
        prefix = span->position;
        removed = span->removed;
        added = span->added;
    } else {
        const qsizetype common = std::min(m_shown.size(), edited.size());
        while (prefix < common && m_shown.at(prefix) == edited.at(prefix)) {
            ++prefix;
        }
        qsizetype suffix = 0;
        while (suffix < common - prefix
            && m_shown.at(m_shown.size() - 1 - suffix) == edited.at(edited.size() - 1 - suffix)) {
            ++suffix;
        }
        removed = m_shown.size() - prefix - suffix;
        added = edited.size() - prefix - suffix;
    }
    if (removed == 0 && added == 0) {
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
            m_characters[gapEnd].deletedIn = edit;
            --left;
        }
    }
    insertAt(gapStart, gapEnd, QStringView(edited).mid(prefix, added), edit);
    m_shown = edited;
}

void ShownStoredText::saved()
{
    const QString written = text();
    // Typed characters, shown or deleted, stand from now on for what was written for them.
    for (Character& character : m_characters) {
        if (character.length == 0) {
            character.start = m_kept.size();
            m_kept += asStoredText(character.shown);
            character.length = m_kept.size() - character.start;
        }
    }
    m_stored = written;
    m_firstShown = m_shown;
}

QString ShownStoredText::text() const
{
    if (m_shown == m_firstShown) {
        return m_stored;
    }
    QString text;
    text.reserve(m_stored.size() + m_shown.size());
    // Where the lone CRs written last begin (-1: the last character written is none of them).
    qsizetype loneCRs = -1;
    for (const Character& character : m_characters) {
        if (!character.isShown()) {
            continue;
        }
        const QString typed = character.length > 0 ? QString() : asStoredText(character.shown);
        const QStringView characters
            = character.length > 0 ? QStringView(m_kept).mid(character.start, character.length) : QStringView(typed);
        if (characters == u"\n" && character.typed && loneCRs >= 0) {
            // CR then LF reads back as one line end: the typed LF goes before the CRs, both still line ends.
            text.insert(loneCRs, u'\n');
            ++loneCRs;
            continue;
        }
        if (characters == u"\r") {
            loneCRs = loneCRs >= 0 ? loneCRs : text.size();
        } else {
            loneCRs = -1;
        }
        text += characters;
    }
    return text;
}
