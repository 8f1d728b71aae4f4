#include "Store/History/HistoryActions.h"
#include "Core/Clock.h"

#include "Core/ErrorReporting.h"
#include "Core/NotificationCenter.h"
#include "Database/Database.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/LenientURL.h"
#include "Extensions/PasteboardType.h"
#include "Platform/Desktop/Desktop.h"
#include "Platform/Desktop/ShareMenu.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/RowCoding.h"
#include "Store/UUIDText.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// The main window switches tabs when "selectedList" changes; the history tab needs this long before it can
// receive the selection request.
constexpr auto selectionDelayAfterSwitch = 200ms;

// SQLite refuses statements with more parameters than its limit; the ids of a large trim are sent in parts.
constexpr qsizetype idsPerStatement = 500;

const QString historyListName = QStringLiteral("History");

QString alertText(const char* text)
{
    return QCoreApplication::translate("HistoryActions", text);
}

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

std::optional<QList<PasteboardItem>> rowsOf(Database& db, const Request& request)
{
    return withErrorReporting([&] { return fetchAll<PasteboardItem>(db, request); });
}

bool isWebPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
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

// Writes the items of the histories whose rows `rowsFor` gives; returns the histories written.
QList<History> writeBack(const QList<History>& histories, Pasteboard& pasteboard,
    const std::function<std::optional<QList<PasteboardItem>>(const History&)>& rowsFor)
{
    QList<PasteboardItemData> items;
    QList<History> written;
    for (const History& history : histories) {
        const auto rows = rowsFor(history);
        if (!rows) {
            continue;
        }
        const PasteboardWriteBack back = makePasteboardItems(true, std::nullopt, *rows, Persistence::shared());
        if (carriesContent(back.items)) {
            items.append(back.items);
            written.append(history);
        }
    }
    if (items.isEmpty()) {
        return {};
    }
    pasteboard.clearContents();
    return pasteboard.writeItems(items) ? written : QList<History>();
}

QStringList localPaths(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

bool copyToPasteboard(Database& db, const QList<History>& histories, Pasteboard& pasteboard)
{
    const QList<History> written = writeBack(histories, pasteboard,
        [&db](const History& history) { return rowsOf(db, pasteboardItemsOfHistory(history.id)); });
    markHistoriesCopied(db, written);
    return !written.isEmpty();
}

bool copyAsPlainText(DatabaseWriter& writer, const QList<History>& histories, Pasteboard& pasteboard)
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
    // The pasteboard is written outside the transaction: a commit that fails afterwards must not make a
    // copy that did reach the pasteboard look failed.
    const QList<History> written = writeBack(kept, pasteboard, [&writer](const History& history) {
        const Request textRows
            = pasteboardItemsOfHistory(history.id)
                  .filter(PasteboardItem::TableColumns::type == SqlValue(QString(PasteboardType::string)));
        return withErrorReporting(
            [&] { return writer.read([&](Database& db) { return fetchAll<PasteboardItem>(db, textRows); }); });
    });
    if (!written.isEmpty()) {
        withErrorReporting([&] { writer.write([&](Database& db) { markHistoriesCopied(db, written); }); });
    }
    return !written.isEmpty();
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

void openHistories(DatabaseWriter& reader, QWidget* window, const std::function<void()>& beforeOpen,
    const QList<History>& histories, Desktop& desktop, const ActionAlert& alert)
{
    if (histories.isEmpty()) {
        if (beforeOpen) {
            beforeOpen();
        }
        return;
    }
    const QList<QUrl> files = historiesFileURLs(reader, histories);
    QList<QUrl> links;
    for (const History& history : histories) {
        if (const auto url = openableLink(history.title)) {
            links.append(*url);
        }
    }
    if (files.isEmpty() && links.isEmpty()) {
        alert(window, alertText("Failed to Open"), alertText("Files may have been deleted."));
        return;
    }
    if (beforeOpen) {
        beforeOpen();
    }
    for (const QUrl& url : links + files) {
        desktop.openURL(url);
    }
}

void openSourceURLs(const QList<History>& histories, Desktop& desktop)
{
    for (const History& history : histories) {
        if (!history.metadata.sourceURL) {
            continue;
        }
        const auto url = lenientURL(*history.metadata.sourceURL);
        if (url && isWebPage(*url)) {
            desktop.openURL(*url);
        }
    }
}

void showInFinder(DatabaseWriter& reader, QWidget* window, const std::function<void()>& beforeOpen,
    const QList<History>& histories, Desktop& desktop, const ActionAlert& alert)
{
    const QList<QUrl> files = historiesFileURLs(reader, histories);
    if (files.isEmpty()) {
        alert(window, alertText("Failed to Show In Finder"), alertText("Files may have been deleted."));
        return;
    }
    if (beforeOpen) {
        beforeOpen();
    }
    desktop.revealInFileManager(localPaths(files));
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

SharingItems sharingItems(DatabaseWriter& reader, const QList<History>& histories)
{
    const Persistence& persistence = Persistence::shared();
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
        case ContentType::Image:
            items.images.append(images(rowsOrNone(reader, history.id), persistence));
            break;
        case ContentType::File:
            items.fileURLs.append(fileURLs(rowsOrNone(reader, history.id)));
            break;
        case ContentType::Data:
        case ContentType::Color:
            break;
        }
    }
    return items;
}

std::unique_ptr<QMenu> shareMenu(const SharingItems& items, Desktop& desktop)
{
    return ShareMenu::make(desktop, items.fileURLs, items.plainText());
}

DeletedHistoryFiles deleteHistories(Database& db, const QList<History>& histories)
{
    QList<PasteboardItem> assetRows;
    for (qsizetype from = 0; from < histories.size(); from += idsPerStatement) {
        const QList<SqlValue> ids = idValues(histories, from, idsPerStatement);
        assetRows.append(fetchAll<PasteboardItem>(db,
            Request(PasteboardItem::table())
                .filter(PasteboardItem::TableColumns::historyID.in(ids)
                    && PasteboardItem::TableColumns::savedInFileSystem == RowEncoding::boolean(true))));
    }
    for (qsizetype from = 0; from < histories.size(); from += idsPerStatement) {
        const QList<SqlValue> ids = idValues(histories, from, idsPerStatement);
        db.run(Request(History::table()).filter(History::TableColumns::id.in(ids)).deleteStatement());
    }
    QStringList favicons;
    for (const History& history : histories) {
        favicons.append(UUIDText::uppercase(history.id));
    }
    return DeletedHistoryFiles(assetRows, favicons);
}

void deleteHistoriesIgnoringErrors(DatabaseWriter& writer, const QList<History>& histories)
{
    const auto files = withErrorReporting(
        [&] { return writer.write([&](Database& db) { return deleteHistories(db, histories); }); });
    if (files) {
        files->remove();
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

void markHistoriesCopied(Database& db, const QList<History>& histories)
{
    if (histories.isEmpty()) {
        return;
    }
    const SqlValue now = RowEncoding::date(Clock::now());
    withErrorReporting([&] {
        for (qsizetype from = 0; from < histories.size(); from += idsPerStatement) {
            const Request rows = Request(History::table())
                                     .filter(History::TableColumns::id.in(idValues(histories, from, idsPerStatement)));
            db.run(rows.updateStatement({ History::TableColumns::copiedAt.set(now) }));
        }
    });
}

void selectInMainWindow(const QUuid& historyID)
{
    QTimer::singleShot(0, &NotificationCenter::shared(), [historyID] {
        const Shared<QString> selectedList(selectedListKey);
        if (selectedList.get() == historyListName) {
            emit NotificationCenter::shared().shouldSelectHistory(historyID);
            return;
        }
        selectedList.set(historyListName);
        QTimer::singleShot(selectionDelayAfterSwitch, &NotificationCenter::shared(),
            [historyID] { emit NotificationCenter::shared().shouldSelectHistory(historyID); });
    });
}
