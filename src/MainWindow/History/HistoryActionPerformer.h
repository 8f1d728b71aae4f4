#pragma once

#include "MainWindow/History/HistoryListServices.h"
#include "Platform/Desktop/DesktopApplication.h"
#include "Store/History/HistoryActions.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class HistoryListModel;
class QMenu;
class SaveFileChooser;
class QWidget;

// What the history list's actions do to the histories they act on, given by their ids: the stored histories,
// and whatever an action reads besides (rows, asset files, files' existence), are read on a worker of the global
// thread pool, once, and the action finishes on the main thread when they are back. A history deleted meanwhile
// is left out; when none is left the action does nothing. Failed writes of copy and delete are dropped; the
// alerts are the store's and the desktop's ("Failed to Open", "Failed to Show In File Manager", "Failed to
// Save"), plus "Failed to Convert to Snippet". Main thread only; an answer that comes back after the performer
// has gone is dropped.
class HistoryActionPerformer final {
public:
    // `window` gives the window alerts and dialogs belong to (none: application-modal).
    HistoryActionPerformer(
        const HistoryListServices& services, HistoryListModel& model, std::function<QWidget*()> window);
    ~HistoryActionPerformer();

    // The stored representations go back on the pasteboard, marked transient; copiedAt becomes now. The
    // pasteboard is written once they are back: a copy or paste asked for later replaces this one.
    void copy(const QList<QUuid>& ids);
    // Only their plain text, read and written in the same way; no paste keystroke follows (it would reach this
    // window).
    void copyAsPlainText(const QList<QUuid>& ids);
    // Hands the window's paste the read of what copy() writes; the paste reads it on a worker, writes it back and
    // pastes (pasteHistories).
    void paste(const QList<QUuid>& ids);
    void open(const QList<QUuid>& ids);
    void showInFinder(const QList<QUuid>& ids);
    void openSourceURLs(const QList<QUuid>& ids);
    // Its rows and image are read, and the file written, on a worker; the file is asked for in between.
    void saveAs(const QUuid& historyID);
    void edit(const History& history);
    // Inserts the snippets in one write and, once it has committed, shows the first in the snippet list
    // (of the folder). A failure is reported and nothing is selected.
    void convertToSnippets(const QList<QUuid>& ids, const std::optional<QUuid>& folderID);
    // Deletes them with their asset and page-icon files, without asking, and then forgets their row images.
    // The histories are not read: the ids are enough.
    void remove(const QList<QUuid>& ids);

    // Reads what sharing the histories offers (text and files; images are not read) and hands the share menu
    // ("Email") to `show`, none when they hold neither text nor a file to share.
    void makeShareMenu(const QList<QUuid>& ids, std::function<void(std::unique_ptr<QMenu>)> show);

private:
    using PasteboardItemsReader
        = QList<HistoryPasteboardItems> (*)(DatabaseWriter&, const QList<History>&, const Persistence&);
    using PasteboardItemsHandler = std::function<void(const QList<HistoryPasteboardItems>&)>;

    QWidget* window() const { return m_window ? m_window() : nullptr; }
    void readPasteboardItemsInBackground(
        const QList<QUuid>& ids, PasteboardItemsReader read, PasteboardItemsHandler handle);
    // Reads the histories with these ids on a worker and hands what `read` makes of them, or a default value
    // when reading failed, to `handle` on the main thread.
    template <typename Read, typename Handle> void readInBackground(const QList<QUuid>& ids, Read read, Handle handle);

    HistoryListServices m_services;
    std::unique_ptr<SaveFileChooser> m_dialogChooser;
    HistoryListModel& m_model;
    std::function<QWidget*()> m_window;
    // Counts the copies and pastes asked for; only the last one's read reaches the pasteboard.
    quint64 m_lastCopy = 0;
    // The same for the pastes' reads, which run on workers and look whether a copy came after them.
    std::shared_ptr<std::atomic<quint64>> m_lastCopyOrPaste = std::make_shared<std::atomic<quint64>>(0);
    // The context of the results that come back from workers; the last member, so that it goes first.
    QObject m_deliveries;
};
