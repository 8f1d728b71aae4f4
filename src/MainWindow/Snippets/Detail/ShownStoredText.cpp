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
    , m_shown(std::move(shown))
    , m_origins(m_shown.size())
{
    const QList<qsizetype> starts = storedStarts(m_stored, m_shown);
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts.at(i + 1) : m_stored.size();
        m_origins[i] = { starts.at(i), end - starts.at(i) };
    }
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
    m_edited = true;
    m_origins.remove(prefix, removed);
    m_origins.insert(prefix, added, Origin{});
    m_shown = edited;
}

QString ShownStoredText::text() const
{
    if (!m_edited) {
        return m_stored;
    }
    QString text;
    text.reserve(m_stored.size() + m_shown.size());
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const Origin& origin = m_origins.at(i);
        if (origin.length > 0) {
            text += QStringView(m_stored).mid(origin.start, origin.length);
        } else {
            text += asStoredText(m_shown.at(i));
        }
    }
    return text;
}
