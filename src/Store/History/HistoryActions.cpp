#include "Store/History/HistoryActions.h"

#include "Core/Clock.h"
#include "Core/ErrorReporting.h"
#include "Core/Logging.h"
#include "Database/Database.h"
#include "Database/DatabaseWriter.h"
#include "Database/Row.h"
#include "Extensions/LenientURL.h"
#include "Extensions/PasteboardType.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Store/PasteboardItem/AssetNames.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/RowCoding.h"
#include "Store/UUIDText.h"

#include <QBuffer>
#include <QImage>
#include <QSet>

#include <functional>

namespace {

// SQLite refuses statements with more parameters than its limit; the ids of a large trim are sent in parts.
constexpr qsizetype idsPerStatement = 500;

QList<SqlValue> idValues(const QList<QUuid>& ids, qsizetype from, qsizetype count)
{
    QList<SqlValue> values;
    for (qsizetype i = from; i < qMin(from + count, ids.size()); ++i) {
        values.append(RowEncoding::uuid(ids[i]));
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

// The ids among the histories' that are still stored. Throws DatabaseError.
QSet<QUuid> storedHistoryIDs(Database& db, const QList<History>& histories)
{
    const QList<QUuid> ids = historyIDs(histories);
    QSet<QUuid> stored;
    for (qsizetype from = 0; from < ids.size(); from += idsPerStatement) {
        const SqlStatement select = History::storedIDs(ids.mid(from, idsPerStatement));
        db.forEachRow(select.sql, select.arguments, [&](const Row& row) {
            if (const auto id = UUIDText::parse(row.text(0))) {
                stored.insert(*id);
            }
        });
    }
    return stored;
}

// X11 offers one item per selection, each of its targets taken from the first item that has it: several histories
// written as they are would paste the first one's text, or another one's image where a program asks for that. So
// where any of them has text, the first carries their texts joined one per line, in the order given, and the union
// of their files, and nothing else goes; the others carry nothing of their own but are still written. Histories
// without text go as they are.
void joinForOneWrite(QList<HistoryPasteboardItems>& histories)
{
    if (histories.size() < 2) {
        return;
    }
    const QString text(PasteboardType::string);
    const QString fileURL(PasteboardType::fileURL);
    QByteArrayList texts;
    QList<QByteArray> files;
    for (const HistoryPasteboardItems& history : std::as_const(histories)) {
        bool hasText = false;
        for (const PasteboardItemData& item : history.items) {
            if (const std::optional<QByteArray> bytes = item.data(text); bytes && !hasText) {
                texts.append(*bytes);
                hasText = true;
            }
            if (const std::optional<QByteArray> file = item.data(fileURL)) {
                files.append(*file);
            }
        }
    }
    if (texts.isEmpty()) {
        return;
    }
    PasteboardItemData joined;
    joined.setData(text, texts.join('\n'));
    joined.setString(QString(PasteboardType::transient), QString());
    QList<PasteboardItemData> items{ joined };
    for (const QByteArray& file : std::as_const(files)) {
        PasteboardItemData item;
        item.setData(fileURL, file);
        items.append(item);
    }
    histories.first().items = std::move(items);
    for (qsizetype i = 1; i < histories.size(); ++i) {
        histories[i].items.clear();
    }
}

// What of an item goes back as it is: all of it, or only its plain text (and the marker write-back adds).
using ItemContent = std::function<PasteboardItemData(PasteboardItemData)>;

PasteboardItemData wholeItem(PasteboardItemData item)
{
    return item;
}

PasteboardItemData plainTextOfItem(const PasteboardItemData& item)
{
    PasteboardItemData plain;
    for (const QString& type : { QString(PasteboardType::string), QString(PasteboardType::transient) }) {
        if (const std::optional<QByteArray> bytes = item.data(type)) {
            plain.setData(type, *bytes);
        }
    }
    return plain;
}

// The items of the histories' rows, payloads read from their files; then, since reading large files takes a
// while, only those of histories that have not been deleted meanwhile.
QList<HistoryPasteboardItems> pasteboardItems(DatabaseWriter& reader, const QList<HistoryRows>& histories,
    const Persistence& persistence, const ItemContent& content = wholeItem)
{
    QList<HistoryPasteboardItems> found;
    for (const HistoryRows& history : histories) {
        PasteboardWriteBack back = makePasteboardItems(true, std::nullopt, history.rows, persistence);
        for (PasteboardItemData& item : back.items) {
            item = content(std::move(item));
        }
        if (carriesContent(back.items)) {
            found.append({ history.history, std::move(back.items) });
        }
    }
    if (found.isEmpty()) {
        return found;
    }
    QList<History> withContent;
    for (const HistoryPasteboardItems& history : std::as_const(found)) {
        withContent.append(history.history);
    }
    const auto stored = withErrorReporting(
        [&] { return reader.read([&](Database& db) { return storedHistoryIDs(db, withContent); }); });
    if (!stored) {
        return {};
    }
    found.removeIf([&](const HistoryPasteboardItems& history) { return !stored->contains(history.history.id); });
    joinForOneWrite(found);
    return found;
}

} // namespace

QList<HistoryPasteboardItems> readPasteboardItems(
    DatabaseWriter& reader, const QList<History>& histories, const Persistence& persistence)
{
    const QList<HistoryRows> rows
        = readRows(reader, histories, [](const History& history) { return pasteboardItemsOfHistory(history.id); });
    return pasteboardItems(reader, rows, persistence);
}

QList<HistoryPasteboardItems> readPlainTextPasteboardItems(
    DatabaseWriter& reader, const QList<History>& histories, const Persistence& persistence)
{
    QList<History> kept;
    for (const History& history : histories) {
        if (hasPlainTextForm(history.contentType)) {
            kept.append(history);
        }
    }
    if (kept.isEmpty()) {
        return {};
    }
    // A group's RTF gives its plain text only where the group has no text row: its file is then not read.
    QList<HistoryRows> rows = readRows(reader, kept, [](const History& history) {
        return pasteboardItemsOfHistory(history.id)
            .filter(PasteboardItem::TableColumns::type.in(
                { SqlValue(QString(PasteboardType::string)), SqlValue(QString(PasteboardType::rtf)) }));
    });
    for (HistoryRows& history : rows) {
        QSet<qint64> groupsWithText;
        for (const PasteboardItem& row : std::as_const(history.rows)) {
            if (row.type == PasteboardType::string) {
                groupsWithText.insert(row.group);
            }
        }
        history.rows.removeIf([&](const PasteboardItem& row) {
            return row.type == PasteboardType::rtf && groupsWithText.contains(row.group);
        });
    }
    return pasteboardItems(reader, rows, persistence, plainTextOfItem);
}

// A commit that fails after the write must not make a copy that did reach the pasteboard look failed.
bool writePasteboardItems(DatabaseWriter& writer, const QList<HistoryPasteboardItems>& items, Pasteboard& pasteboard)
{
    QList<PasteboardItemData> written;
    QList<History> histories;
    for (const HistoryPasteboardItems& history : items) {
        written.append(history.items);
        histories.append(history.history);
    }
    if (written.isEmpty()) {
        return false;
    }
    pasteboard.clearContents();
    if (!pasteboard.writeItems(written)) {
        return false;
    }
    // The new dates are written on the database's own writer thread: the window that copied does not wait for a
    // write in progress (a large copy being recorded) to write them.
    writer.asyncWrite([histories](Database& db) { markHistoriesCopied(db, histories); });
    return true;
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

namespace {

// The history's image as PNG bytes: the first image row decides, as for its picture; a PNG is taken as stored,
// any other image type is converted.
std::optional<QByteArray> pngOfImageRows(const QList<PasteboardItem>& rows, const Persistence& persistence)
{
    for (const PasteboardItem& row : rows) {
        if (!PasteboardType::imageTypes().contains(row.type)) {
            continue;
        }
        const std::optional<QByteArray> payload = storedPayload(row, persistence);
        QImage image;
        if (!payload || !image.loadFromData(*payload)) {
            return std::nullopt;
        }
        if (row.type == PasteboardType::png) {
            return payload;
        }
        QByteArray png;
        QBuffer buffer(&png);
        return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") ? std::optional(png) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QUrl> sharedImageFile(
    const QUuid& historyID, const QList<PasteboardItem>& rows, const Persistence& persistence)
{
    const std::optional<QByteArray> png = pngOfImageRows(rows, persistence);
    if (!png) {
        qCWarning(lcPersistence, "The image of history %s cannot be read to be shared",
            qUtf8Printable(UUIDText::uppercase(historyID)));
        return std::nullopt;
    }
    return persistence.sharedImages().write(historyID, *png);
}

} // namespace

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
        case ContentType::Image:
            if (const auto file = sharedImageFile(history.id, rowsOrNone(reader, history.id), persistence)) {
                items.imageFiles.append(*file);
            }
            break;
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
void deleteHistoriesInParts(Database& db, const QList<QUuid>& allIDs, DeletedHistoryFiles& files)
{
    for (qsizetype from = 0; from < allIDs.size(); from += idsPerStatement) {
        const QList<SqlValue> ids = idValues(allIDs, from, idsPerStatement);
        const QList<PasteboardItem> assetRows = fetchAll<PasteboardItem>(db,
            Request(PasteboardItem::table())
                .filter(PasteboardItem::TableColumns::historyID.in(ids) && AssetNames::keptInFileSystem()));
        db.run(Request(History::table()).filter(History::TableColumns::id.in(ids)).deleteStatement());
        files.append(DeletedHistoryFiles(assetRows, allIDs.mid(from, idsPerStatement)));
    }
}

} // namespace

DeletedHistoryFiles deleteHistories(Database& db, const QList<History>& histories)
{
    DeletedHistoryFiles files;
    deleteHistoriesInParts(db, historyIDs(histories), files);
    return files;
}

DeletedHistoryFiles deleteHistoriesIgnoringErrors(Database& db, const QList<QUuid>& ids)
{
    DeletedHistoryFiles files;
    withErrorReporting([&] { deleteHistoriesInParts(db, ids, files); });
    return files;
}

DeletedHistoryFiles deleteHistoriesIgnoringErrors(Database& db, const QList<History>& histories)
{
    return deleteHistoriesIgnoringErrors(db, historyIDs(histories));
}

void deleteHistoriesIgnoringErrors(
    DatabaseWriter& writer, const QList<QUuid>& ids, const Persistence& persistence, const FaviconFiles& favicons)
{
    if (ids.isEmpty()) {
        return;
    }
    const auto files = withErrorReporting(
        [&] { return writer.write([&](Database& db) { return deleteHistoriesIgnoringErrors(db, ids); }); });
    if (files) {
        files->remove(persistence, favicons);
    }
}

void deleteHistoriesIgnoringErrors(DatabaseWriter& writer, const QList<History>& histories,
    const Persistence& persistence, const FaviconFiles& favicons)
{
    deleteHistoriesIgnoringErrors(writer, historyIDs(histories), persistence, favicons);
}

QList<QUuid> historyIDs(const QList<History>& histories)
{
    QList<QUuid> ids;
    ids.reserve(histories.size());
    for (const History& history : histories) {
        ids.append(history.id);
    }
    return ids;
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

QList<History> fetchHistories(DatabaseWriter& reader, const QList<QUuid>& ids)
{
    return withErrorReporting([&] {
        return reader.read([&](Database& db) {
            QList<History> histories;
            for (const QUuid& id : ids) {
                if (std::optional<History> history = fetchHistory(db, id)) {
                    histories.append(std::move(*history));
                }
            }
            return histories;
        });
    }).value_or(QList<History>());
}

QList<PasteboardItem> fetchPasteboardItems(Database& db, const QUuid& historyID)
{
    return fetchAll<PasteboardItem>(db, pasteboardItemsOfHistory(historyID));
}

std::optional<PasteboardItem> fetchImageRowToSave(Database& db, const QUuid& historyID)
{
    for (PasteboardItem& row : fetchPasteboardItems(db, historyID)) {
        if (PasteboardType::imageTypes().contains(row.type)) {
            return std::move(row);
        }
    }
    return std::nullopt;
}

QList<QUrl> historiesFileURLs(DatabaseWriter& reader, const QList<History>& histories)
{
    QList<QUrl> urls;
    for (const History& history : histories) {
        urls.append(fileURLs(rowsOrNone(reader, history.id)));
    }
    return urls;
}

// The last given is written first, so that of the histories copied together the first given has the highest
// sequence and they keep the order they were given in. Only the date and the sequence are written: the row, its
// text and its search entry stay as they are, so copying a large text costs no more than a small one.
void setCopiedAtToNow(Database& db, const QList<History>& histories)
{
    using C = History::TableColumns;
    const SqlValue now = RowEncoding::date(Clock::now());
    const QString sql
        = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = coalesce((SELECT max(%3) FROM %1 WHERE %2 = ?), -1) + 1 "
                         "WHERE %4 = ?")
              .arg(Column::quotedIdentifier(History::table().name), C::copiedAt.quotedName(),
                  C::copySequence.quotedName(), C::id.quotedName());
    for (auto history = histories.crbegin(); history != histories.crend(); ++history) {
        db.execute(sql, { now, now, RowEncoding::uuid(history->id) });
    }
}

void markHistoriesCopied(Database& db, const QList<History>& histories)
{
    withErrorReporting([&] { setCopiedAtToNow(db, histories); });
}
