#pragma once

#include "Store/History/ActionAlert.h"
#include "Store/History/DeletedHistoryFiles.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QTextDocument>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class DatabaseWriter;
class Desktop;
class Pasteboard;
class QMenu;
class QWidget;

// The operations every window applies to the selected histories. Main thread only; reads and writes are the
// blocking ones of the database layer. Lists keep the order of the histories given, and within a history the
// order of its rows (group, then index). Security-scoped access does not exist here: file URLs are plain.

// Copy back: every history's items, in order, with the transient marker on each history's first item so the
// monitor does not record them again. The pasteboard is cleared and written only when there is something to
// write; false when nothing was written. Only the histories written get a new copiedAt. Runs inside the
// caller's write transaction; a history whose rows cannot be read is left out.
bool copyToPasteboard(Database& db, const QList<History>& histories, Pasteboard& pasteboard);

// The plain-text rows of the text, link, rich-text and colour histories; copiedAt is set in a write of its own.
// False, with the pasteboard untouched, when none of them has plain text or the pasteboard refuses the write.
bool copyAsPlainText(DatabaseWriter& writer, const QList<History>& histories, Pasteboard& pasteboard);

// The link a history's title stands for when it is an http, https or mailto address. Text that reads as a
// file or any other kind of URL gives none: opening it could start a program or show a local file.
std::optional<QUrl> openableLink(const QString& title);

// Opens the http, https and mailto links the titles read as, then the stored files, in the desktop's
// applications. With nothing to open the alert "Failed to Open" is shown and beforeOpen does not run; with
// no histories only beforeOpen runs. Text that reads as a file or any other kind of URL is never opened.
void openHistories(DatabaseWriter& reader, QWidget* window, const std::function<void()>& beforeOpen,
    const QList<History>& histories, Desktop& desktop, const ActionAlert& alert = showActionAlert);

// Opens the web page each copy came from, when it is an http or https address; others are passed over.
void openSourceURLs(const QList<History>& histories, Desktop& desktop);

// Reveals the stored files in the file manager, or shows "Failed to Show In Finder" when there are none.
void showInFinder(DatabaseWriter& reader, QWidget* window, const std::function<void()>& beforeOpen,
    const QList<History>& histories, Desktop& desktop, const ActionAlert& alert = showActionAlert);

// What the histories hand to sharing and dragging, by content type.
struct SharingItems {
    QStringList texts; // plain-text histories
    QList<QUrl> urls; // link histories
    std::vector<std::unique_ptr<QTextDocument>> documents; // rich-text histories
    QList<QImage> images; // image histories, every stored image type
    QList<QUrl> fileURLs; // file histories

    // The texts, links and documents' plain text, one per line, for a mail body.
    QString plainText() const;
};
SharingItems sharingItems(DatabaseWriter& reader, const QList<History>& histories);

// The "Email" share menu for the items' text and files (images have no file to attach and are left out).
// The desktop must outlive the menu.
std::unique_ptr<QMenu> shareMenu(const SharingItems& items, Desktop& desktop);

// Deletes the histories (their pasteboard items go with them) inside the caller's write transaction and
// gives the files to remove once it has committed. Throws DatabaseError (the caller rolls back); the files are
// then left alone.
DeletedHistoryFiles deleteHistories(Database& db, const QList<History>& histories);

// Deletes in a write transaction of its own, then removes the files. A failure is logged and dropped; the
// files then stay.
void deleteHistoriesIgnoringErrors(DatabaseWriter& writer, const QList<History>& histories);

// The history with that id; none when there is none or the read fails.
std::optional<History> fetchHistory(Database& db, const QUuid& id);
std::optional<History> fetchHistory(DatabaseWriter& reader, const QUuid& id);

// The history's rows, group then index. Throws DatabaseError or RowDecodingError.
QList<PasteboardItem> fetchPasteboardItems(Database& db, const QUuid& historyID);

// The files of the histories' file rows that still exist, in history order. A history whose rows cannot be
// read has none.
QList<QUrl> historiesFileURLs(DatabaseWriter& reader, const QList<History>& histories);

// Sets copiedAt to now for the histories; a failure is logged and dropped.
void markHistoriesCopied(Database& db, const QList<History>& histories);

// Asks the main window to select the history. When it shows another list it is switched to the history
// first, and the request follows 200 ms later so the history tab is there to receive it. Returns at once.
void selectInMainWindow(const QUuid& historyID);
