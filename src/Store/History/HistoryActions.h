#pragma once

#include "Platform/Pasteboard/PasteboardItemData.h"
#include "Store/History/DeletedHistoryFiles.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QTextDocument>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

class Database;
class DatabaseWriter;
class FaviconFiles;
class Pasteboard;
class Persistence;

// The storage half of what every window does with the selected histories: reading them, putting them on
// the pasteboard, marking them copied and deleting them. The commands that open, reveal, share or select
// them are in Actions/. Reads and writes are the blocking ones of the database layer; what touches the
// pasteboard is main thread only. Lists keep the order of the histories given, and within a history the
// order of its rows (group, then index). Security-scoped access does not exist here: file URLs are plain.
// Payloads kept as asset files are read through the persistence given, whose files they are.

// What one history puts back on the pasteboard: its items, in order, the first marked transient so the
// monitor does not record them again. Histories read together for one write offer one content to every
// target: where any of them has text, the first history's items are their texts joined one per line, in the
// order given, with the union of their file URLs, and the other histories' items are empty; without text each
// keeps its own items.
struct HistoryPasteboardItems {
    History history;
    QList<PasteboardItemData> items;
};

// Copying is read, then written. The reading half runs on any thread: the rows are read in one read, payloads
// kept as asset files are read from their files, and only histories that still exist once that is done and
// that carry content are given, joined for one write as HistoryPasteboardItems says. A history whose rows
// cannot be read is left out.
QList<HistoryPasteboardItems> readPasteboardItems(
    DatabaseWriter& reader, const QList<History>& histories, const Persistence& persistence);
// The same for only the plain text of the histories with a plain-text form (hasPlainTextForm): their text rows,
// or the text of the RTF of an item that has none.
QList<HistoryPasteboardItems> readPlainTextPasteboardItems(
    DatabaseWriter& reader, const QList<History>& histories, const Persistence& persistence);

// The writing half, on the main thread: the pasteboard is cleared and written only when there is something to
// write; false when nothing was written. Only the histories written get a new copiedAt, set in a write of its
// own queued on the database's writer thread, which may end after this returns; no transaction is open while the
// pasteboard is written, since that waits on the display.
bool writePasteboardItems(DatabaseWriter& writer, const QList<HistoryPasteboardItems>& items, Pasteboard& pasteboard);

// The link a history's title stands for when it is an http, https or mailto address. Text that reads as a
// file or any other kind of URL gives none: opening it could start a program or show a local file.
std::optional<QUrl> openableLink(const QString& title);

// What the histories hand to sharing, by content type: only what a shared mail carries. A mail attaches files,
// so an image history's image is written as a PNG file (the persistence's SharedImageFiles, replaced by the next
// share of that history); an image that cannot be read or written is left out, with the reason logged. Reads and may
// write files: not on the interface thread.
struct SharingItems {
    QStringList texts; // plain-text histories
    QList<QUrl> urls; // link histories
    std::vector<std::unique_ptr<QTextDocument>> documents; // rich-text histories
    QList<QUrl> fileURLs; // file histories
    QList<QUrl> imageFiles; // image histories, as the PNG files written for them

    // The texts, links and documents' plain text, one per line, for a mail body.
    QString plainText() const;
    // The files to attach: the file histories' files, then the images' files.
    QList<QUrl> attachments() const { return fileURLs + imageFiles; }
    // Whether there is neither text nor a file to share.
    bool isEmpty() const
    {
        return texts.isEmpty() && urls.isEmpty() && documents.empty() && fileURLs.isEmpty() && imageFiles.isEmpty();
    }
};
SharingItems sharingItems(DatabaseWriter& reader, const QList<History>& histories, const Persistence& persistence);

// Deletes the histories (their pasteboard items go with them) inside the caller's write transaction and
// gives the files to remove once it has committed. Throws DatabaseError (the caller rolls back); the files are
// then left alone.
DeletedHistoryFiles deleteHistories(Database& db, const QList<History>& histories);

// The same, with any error logged and dropped: what was deleted before the failure stays deleted when the
// caller commits, and the files given back are those of the histories actually deleted.
DeletedHistoryFiles deleteHistoriesIgnoringErrors(Database& db, const QList<History>& histories);
// The same by id, without reading the histories; an id no history has any more deletes nothing.
DeletedHistoryFiles deleteHistoriesIgnoringErrors(Database& db, const QList<QUuid>& ids);

// The same in a write transaction of its own, for the lists' Delete: the files of what was deleted are
// removed from the asset and favicon folders once it has committed; errors are logged and dropped. Any thread.
void deleteHistoriesIgnoringErrors(DatabaseWriter& writer, const QList<History>& histories,
    const Persistence& persistence, const FaviconFiles& favicons);
void deleteHistoriesIgnoringErrors(
    DatabaseWriter& writer, const QList<QUuid>& ids, const Persistence& persistence, const FaviconFiles& favicons);

// The histories' ids, in order.
QList<QUuid> historyIDs(const QList<History>& histories);

// The history with that id; none when there is none or the read fails.
std::optional<History> fetchHistory(Database& db, const QUuid& id);
std::optional<History> fetchHistory(DatabaseWriter& reader, const QUuid& id);
// The histories with these ids, in that order, in one read; ids no history has are left out, and none when the
// read fails. For the few rows of a floating list's selection: each id is looked up on its own.
QList<History> fetchHistories(DatabaseWriter& reader, const QList<QUuid>& ids);

// The history's rows, group then index. Throws DatabaseError or RowDecodingError.
QList<PasteboardItem> fetchPasteboardItems(Database& db, const QUuid& historyID);
// The row an image history is saved to a file from: the first of its rows, in stored order, of an image type;
// none without one. Throws DatabaseError or RowDecodingError.
std::optional<PasteboardItem> fetchImageRowToSave(Database& db, const QUuid& historyID);

// The files of the histories' file rows that still exist, in history order. A history whose rows cannot be
// read has none.
QList<QUrl> historiesFileURLs(DatabaseWriter& reader, const QList<History>& histories);

// Sets copiedAt to now for the histories, and their sequence above every other history of that second, the first
// given highest: the lists put them first, in the order given (see historyOrdering). Nothing else of their rows is
// written. Throws DatabaseError.
void setCopiedAtToNow(Database& db, const QList<History>& histories);

// The same with a failure logged and dropped.
void markHistoriesCopied(Database& db, const QList<History>& histories);
