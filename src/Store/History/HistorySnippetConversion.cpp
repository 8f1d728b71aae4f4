/*
 * Turns histories into snippet drafts and inserts them. A snippet's title is cut from the history
 * title, and a rich-text history has RTF rebuilt from its stored pasteboard rows. Every draft goes
 * in with a single write.
 */
#include "Store/History/HistorySnippetConversion.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/GraphemeCount.h"
#include "RichText/RtfWriter.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/RecordQueries.h"

#include <QTextDocument>

namespace {

constexpr qsizetype snippetTitleLength = 100;

// LF, VT, FF, CR, NEL and the Unicode line and paragraph separators count as breaks.
bool isLineBreak(QChar character)
{
    switch (character.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isSpaceOrTab(QChar character)
{
    return character == u' ' || character == u'\t';
}

std::optional<QByteArray> rtfOf(DatabaseWriter& reader, const History& history, const Persistence& persistence)
{
    // Only rich-text histories carry formatting; every other history gets no rtfData.
    if (history.contentType != ContentType::RTF) {
        return std::nullopt;
    }
    // Unreadable rows convert the history without its formatting.
    const auto rows = withErrorReporting(
        [&] { return reader.read([&](Database& db) { return fetchPasteboardItems(db, history.id); }); });
    if (!rows) {
        return std::nullopt;
    }
    // Rows that give no document also convert the history without formatting.
    const std::unique_ptr<QTextDocument> document = rtfAttributedString(*rows, persistence);
    if (!document) {
        return std::nullopt;
    }
    return RtfWriter::write(*document);
}

} // namespace

QString snippetTitleFromHistoryTitle(const QString& title)
{
    QString result;
    // The cut to 100 graphemes comes before breaks are removed, so a title with breaks ends
    // shorter. Example: "  Hello\nWorld\t" loses the break, giving "  HelloWorld\t", and trimming
    // then gives "HelloWorld".
    for (const QChar character : graphemePrefix(title, snippetTitleLength)) {
        if (!isLineBreak(character)) {
            result.append(character);
        }
    }
    qsizetype start = 0;
    qsizetype end = result.size();
    // Only spaces and tabs are trimmed; other whitespace stays.
    while (start < end && isSpaceOrTab(result[start])) {
        ++start;
    }
    while (end > start && isSpaceOrTab(result[end - 1])) {
        --end;
    }
    return result.mid(start, end - start);
}

Snippet::Draft snippetDraftFromHistory(
    const History& history, const std::optional<QByteArray>& rtfData, const std::optional<QUuid>& folderID)
{
    Snippet::Draft draft;
    draft.id = QUuid::createUuid();
    draft.title = snippetTitleFromHistoryTitle(history.title);
    // The content is the whole untrimmed title; only the snippet's title is shortened.
    draft.content = history.title;
    draft.rtfData = rtfData;
    draft.contentType = SnippetContentType::PlainText;
    draft.abbreviation.clear();
    draft.folderID = folderID;
    draft.usage = 0;
    const QDateTime now = Clock::now();
    draft.createdAt = now;
    draft.updatedAt = now;
    draft.lastUsedAt = now;
    return draft;
}

QList<QUuid> convertHistoriesToSnippets(DatabaseWriter& writer, const QList<History>& histories,
    const std::optional<QUuid>& folderID, const Persistence& persistence)
{
    QList<Snippet::Draft> drafts;
    QList<QUuid> ids;
    for (const History& history : histories) {
        drafts.append(snippetDraftFromHistory(history, rtfOf(writer, history, persistence), folderID));
        // Each id comes from its draft before the write, so the returned ids follow the histories'
        // order.
        ids.append(*drafts.last().id);
    }
    writer.write([&](Database& db) { insertDrafts(db, drafts); });
    return ids;
}
