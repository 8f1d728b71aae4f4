#include "Store/History/HistoryActions.h"

#include "Core/Clock.h"
#include "Core/ErrorReporting.h"
#include "Database/Database.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/LenientURL.h"
#include "Extensions/PasteboardType.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/RowCoding.h"
#include "Store/UUIDText.h"

#include <functional>

namespace {

// SQLite refuses statements with more parameters than its limit; the ids of a large trim are sent in parts.
constexpr qsizetype idsPerStatement = 500;

QList<SqlValue> idValues(const QList<History>& histories, qsizetype from, qsizetype count)
{
    QList<SqlValue> values;
    for (qsizetype i = from; i < qMin(from + count, histories.size()); ++i) {
        values.append(RowEncoding::uuid(histories[i].id));
    }
    return values;
}

QList<PasteboardItem> rowsOrNone(DatabaseWriter& reader, const QUuid& historyID)
{
    const auto rows = withErrorReporting(
        [&] { return reader.read([&](Database& db) { return fetchPasteboardItems(db, historyID); }); });
    return rows.value_or(QList<PasteboardItem>());
}

// A history with the rows of it that go back to the pasteboard.
struct HistoryRows {
    History history;
    QList<PasteboardItem> rows;
};

// The rows `rowsOf` selects for each history, all in one read; a history whose rows cannot be read is left out.
QList<HistoryRows> readRows(
    DatabaseWriter& reader, const QList<History>& histories, const std::function<Request(const History&)>& rowsOf)
{
    const auto read = withErrorReporting([&] {
        return reader.read([&](Database& db) {
            QList<HistoryRows> found;
            for (const History& history : histories) {
                const Request request = rowsOf(history);
                if (auto rows = withErrorReporting([&] { return fetchAll<PasteboardItem>(db, request); })) {
                    found.append({ history, std::move(*rows) });
                }
            }
            return found;
        });
    });
    return read.value_or(QList<HistoryRows>());
}

// Whether an item carries anything besides the marker that write-back adds.
bool carriesContent(const QList<PasteboardItemData>& items)
{
    const QString transient(PasteboardType::transient);
    for (const PasteboardItemData& item : items) {
        for (const QString& type : item.types()) {
            if (type != transient) {
                return true;
            }
        }
    }
    return false;
}

// Writes the items of the histories' rows; returns the histories written. Called outside any transaction:
// writing the pasteboard waits on the display.
QList<History> writeBack(const QList<HistoryRows>& histories, Pasteboard& pasteboard, const Persistence& persistence)
{
    QList<PasteboardItemData> items;
    QList<History> written;
    for (const HistoryRows& history : histories) {
        const PasteboardWriteBack back = makePasteboardItems(true, std::nullopt, history.rows, persistence);
        if (carriesContent(back.items)) {
            items.append(back.items);
            written.append(history.history);
        }
    }
    if (items.isEmpty()) {
        return {};
    }
    pasteboard.clearContents();
    return pasteboard.writeItems(items) ? written : QList<History>();
}

// Writes the rows back and then, in a write of its own, sets copiedAt of the histories written. A commit that
// fails afterwards must not make a copy that did reach the pasteboard look failed.
bool writeBackAndMarkCopied(
    DatabaseWriter& writer, const QList<HistoryRows>& histories, Pasteboard& pasteboard, const Persistence& persistence)
{
    const QList<History> written = writeBack(histories, pasteboard, persistence);
    if (!written.isEmpty()) {
        withErrorReporting([&] { writer.write([&](Database& db) { markHistoriesCopied(db, written); }); });
    }
    return !written.isEmpty();
}

} // namespace

bool copyToPasteboard(
    DatabaseWriter& writer, const QList<History>& histories, Pasteboard& pasteboard, const Persistence& persistence)
{
    const QList<HistoryRows> rows
        = readRows(writer, histories, [](const History& history) { return pasteboardItemsOfHistory(history.id); });
    return writeBackAndMarkCopied(writer, rows, pasteboard, persistence);
}

bool copyAsPlainText(
    DatabaseWriter& writer, const QList<History>& histories, Pasteboard& pasteboard, const Persistence& persistence)
{
    QList<History> kept;
    for (const History& history : histories) {
        switch (history.contentType) {
        case ContentType::PlainText:
        case ContentType::URL:
        case ContentType::RTF:
        case ContentType::Color:
            kept.append(history);
            break;
        default:
            break;
        }
    }
    if (kept.isEmpty()) {
        return false;
    }
    const QList<HistoryRows> rows = readRows(writer, kept, [](const History& history) {
        return pasteboardItemsOfHistory(history.id)
            .filter(PasteboardItem::TableColumns::type == SqlValue(QString(PasteboardType::string)));
    });
    return writeBackAndMarkCopied(writer, rows, pasteboard, persistence);
}

std::optional<QUrl> openableLink(const QString& title)
{
    const auto url = lenientURL(title);
    if (!url) {
        return std::nullopt;
    }
    const QString scheme = url->scheme().toLower();
    const bool openable
        = scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
    return openable ? url : std::nullopt;
}

QString SharingItems::plainText() const
{
    QStringList lines = texts;
    for (const QUrl& url : urls) {
        lines.append(url.toString());
    }
    for (const auto& document : documents) {
        lines.append(document->toPlainText());
    }
    return lines.join(u'\n');
}

SharingItems sharingItems(DatabaseWriter& reader, const QList<History>& histories, const Persistence& persistence)
{
    SharingItems items;
    for (const History& history : histories) {
        switch (history.contentType) {
        case ContentType::PlainText:
            items.texts.append(plainTextStrings(rowsOrNone(reader, history.id), persistence));
            break;
        case ContentType::URL:
            if (const auto url = lenientURL(history.title)) {
                items.urls.append(*url);
            }
            break;
        case ContentType::RTF:
            for (auto& document : rtfAttributedStrings(rowsOrNone(reader, history.id), persistence)) {
                items.documents.push_back(std::move(document));
            }
            break;
        case ContentType::File:
            items.fileURLs.append(fileURLs(rowsOrNone(reader, history.id)));
            break;
        case ContentType::Image: // a mail takes no image without a file
        case ContentType::Data:
        case ContentType::Color:
            break;
        }
    }
    return items;
}

namespace {

// Deletes the histories part by part, adding to `files` what each part that was deleted leaves to remove, so
// that a failure in a later part still tells what the earlier parts did. Throws DatabaseError.
void deleteHistoriesInParts(Database& db, const QList<History>& histories, DeletedHistoryFiles& files)
{
    for (qsizetype from = 0; from < histories.size(); from += idsPerStatement) {
        const QList<SqlValue> ids = idValues(histories, from, idsPerStatement);
        const QList<PasteboardItem> assetRows = fetchAll<PasteboardItem>(db,
            Request(PasteboardItem::table())
                .filter(PasteboardItem::TableColumns::historyID.in(ids)
                    && PasteboardItem::TableColumns::savedInFileSystem == RowEncoding::boolean(true)));
        db.run(Request(History::table()).filter(History::TableColumns::id.in(ids)).deleteStatement());
        QStringList favicons;
        for (qsizetype i = from; i < qMin(from + idsPerStatement, histories.size()); ++i) {
            favicons.append(UUIDText::uppercase(histories[i].id));
        }
        files.append(DeletedHistoryFiles(assetRows, favicons));
    }
}

} // namespace

DeletedHistoryFiles deleteHistories(Database& db, const QList<History>& histories)
{
    DeletedHistoryFiles files;
    deleteHistoriesInParts(db, histories, files);
    return files;
}

DeletedHistoryFiles deleteHistoriesIgnoringErrors(Database& db, const QList<History>& histories)
{
    DeletedHistoryFiles files;
    withErrorReporting([&] { deleteHistoriesInParts(db, histories, files); });
    return files;
}

void deleteHistoriesIgnoringErrors(DatabaseWriter& writer, const QList<History>& histories,
    const Persistence& persistence, const FaviconFiles& favicons)
{
    if (histories.isEmpty()) {
        return;
    }
    const auto files = withErrorReporting(
        [&] { return writer.write([&](Database& db) { return deleteHistoriesIgnoringErrors(db, histories); }); });
    if (files) {
        files->remove(persistence, favicons);
    }
}

std::optional<History> fetchHistory(Database& db, const QUuid& id)
{
    const Request request = History::byID(id);
    return withErrorReporting([&] { return fetchFirst<History>(db, request); }).value_or(std::nullopt);
}

std::optional<History> fetchHistory(DatabaseWriter& reader, const QUuid& id)
{
    return withErrorReporting([&] {
        return reader.read([&](Database& db) { return fetchHistory(db, id); });
    }).value_or(std::nullopt);
}

QList<PasteboardItem> fetchPasteboardItems(Database& db, const QUuid& historyID)
{
    return fetchAll<PasteboardItem>(db, pasteboardItemsOfHistory(historyID));
}

QList<QUrl> historiesFileURLs(DatabaseWriter& reader, const QList<History>& histories)
{
    QList<QUrl> urls;
    for (const History& history : histories) {
        urls.append(fileURLs(rowsOrNone(reader, history.id)));
    }
    return urls;
}

void setCopiedAtToNow(Database& db, const QList<History>& histories)
{
    const SqlValue now = RowEncoding::date(Clock::now());
    for (qsizetype from = 0; from < histories.size(); from += idsPerStatement) {
        const Request rows = Request(History::table())
                                 .filter(History::TableColumns::id.in(idValues(histories, from, idsPerStatement)));
        db.run(rows.updateStatement({ History::TableColumns::copiedAt.set(now) }));
    }
}

void markHistoriesCopied(Database& db, const QList<History>& histories)
{
    withErrorReporting([&] { setCopiedAtToNow(db, histories); });
}
