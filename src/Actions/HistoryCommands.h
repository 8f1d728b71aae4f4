#pragma once

#include "Actions/ActionAlert.h"
#include "Store/History/History.h"

#include <QList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>

class DatabaseWriter;
class Desktop;
class NotificationCenter;
class Persistence;
class QMenu;
class QObject;
class QWidget;

// The commands every window applies to the selected histories: opening them, revealing their files, sharing
// them and selecting one in the main window. What they read comes from Store/History/HistoryActions. Main
// thread only; what reads runs the reading on a worker of the program's thread pool where it says so, and is
// then dropped when its window has gone (the desktop outlives the pool's work).

// Opens the http, https and mailto links the titles of the histories read as, then their stored files, in the
// desktop's applications. The histories are read whole, by id, on a worker (a list may hold titles cut to what its
// rows show, and a long link must reach the browser whole), their files found there too, and the rest follows on
// the main thread. With nothing to open the alert "Failed to Open" is shown, saying why (a link of another kind, or
// files that are gone), and beforeOpen does not run; with no histories only beforeOpen runs, at once. Text that
// reads as a file or any other kind of URL is never opened.
void openHistories(std::shared_ptr<DatabaseWriter> reader, QWidget* window, std::function<void()> beforeOpen,
    QList<QUuid> ids, Desktop& desktop, ActionAlert alert = showActionAlert);

// What opening histories opens, read apart from opening it so that the reading may run on any thread: the
// links their titles read as, then their stored files that still exist; and the titles of the link histories
// that are no link this program opens (an ftp address, a script).
struct HistoryOpenTargets {
    QList<QUrl> links;
    QList<QUrl> files;
    QStringList refusedLinks;
};
HistoryOpenTargets historyOpenTargets(DatabaseWriter& reader, const QList<History>& histories);
// Opens what was read, or alerts as openHistories() does when there is nothing.
void openHistoryTargets(QWidget* window, const std::function<void()>& beforeOpen, const HistoryOpenTargets& targets,
    Desktop& desktop, const ActionAlert& alert = showActionAlert);

// Opens the web page each copy came from, when it is an http or https address; others are passed over.
void openSourceURLs(const QList<History>& histories, Desktop& desktop);

// Reveals the stored files in the file manager, or shows "Failed to Show In File Manager" when there are
// none; the files are found on a worker, as openHistories() does.
void showInFinder(std::shared_ptr<DatabaseWriter> reader, QWidget* window, std::function<void()> beforeOpen,
    QList<History> histories, Desktop& desktop, ActionAlert alert = showActionAlert);
// The same for stored files read before (historiesFileURLs, on any thread).
void revealFiles(QWidget* window, const std::function<void()>& beforeOpen, const QList<QUrl>& files, Desktop& desktop,
    const ActionAlert& alert = showActionAlert);

// Reads on a worker what the histories share (sharingItems: their stored rows and files, an image written as a
// PNG file) and hands `show` the "Email" share menu for its text and files, on the main thread and not at all once
// `context` is gone; the item is disabled when there is nothing to share. A history gone meanwhile shares nothing.
// The persistence and the desktop must outlive the menu.
void loadShareMenu(std::shared_ptr<DatabaseWriter> reader, QList<QUuid> ids, const Persistence& persistence,
    Desktop& desktop, QObject* context, std::function<void(std::unique_ptr<QMenu>)> show);

// Asks the main window to select the history in the list of all histories, switching to that list first when it
// shows another. Returns at once; the switch and the request follow on the next turn of the event loop, and the
// list selects the history once it has loaded (the window's `shouldSelectHistory`).
void selectInMainWindow(NotificationCenter& window, const QUuid& historyID);
