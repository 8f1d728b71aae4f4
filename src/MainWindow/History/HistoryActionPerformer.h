#pragma once

#include "MainWindow/History/HistoryListServices.h"
#include "Platform/Desktop/DesktopApplication.h"
#include "Store/History/HistoryActions.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class HistoryListModel;
class QMenu;
class SaveFileChooser;
class QWidget;

// What the history list's actions do to the histories they act on: the whole stored histories, read by the
// list just before, or, for the copies, their ids, read whole on a worker. Failed writes of copy and delete
// are dropped; the alerts are the store's and the desktop's ("Failed to Open", "Failed to Show In File
// Manager", "Failed to Save"), plus "Failed to Convert to Snippet". Main thread only; what reads asset files
// (the copies, Save As) reads them on the global thread pool, and its result is dropped when the performer
// has gone by then.
class HistoryActionPerformer final {
public:
    // `window` gives the window alerts and dialogs belong to (none: application-modal).
    HistoryActionPerformer(
        const HistoryListServices& services, HistoryListModel& model, std::function<QWidget*()> window);
    ~HistoryActionPerformer();

    // The stored representations go back on the pasteboard, marked transient; copiedAt becomes now. The
    // histories and their payloads are read on a worker, the pasteboard is written once they are back: a
    // history deleted meanwhile is not copied, and a copy asked for later replaces this one.
    void copy(const QList<QUuid>& ids);
    // Only their plain text, read and written in the same way; no paste keystroke follows (it would reach this
    // window).
    void copyAsPlainText(const QList<QUuid>& ids);
    void paste(const QList<History>& histories);
    void open(const QList<History>& histories);
    void showInFinder(const QList<History>& histories);
    void openSourceURLs(const QList<History>& histories);
    void openWith(const DesktopApplication& application, const QList<History>& histories);
    // Its rows and image are read, and the file written, on a worker; the file is asked for in between.
    void saveAs(const QUuid& historyID);
    void edit(const History& history);
    // Inserts the snippets in one write and, once it has committed, shows the first in the snippet list
    // (of the folder). A failure is reported and nothing is selected.
    void convertToSnippets(const QList<History>& histories, const std::optional<QUuid>& folderID);
    // Deletes them with their asset and page-icon files, without asking; their row images are forgotten.
    void remove(const QList<History>& histories);

    // The share menu ("Email") for the histories; none when they hold neither text nor a file to share.
    std::unique_ptr<QMenu> shareMenu(const QList<History>& histories);

private:
    using PasteboardItemsReader
        = QList<HistoryPasteboardItems> (*)(DatabaseWriter&, const QList<History>&, const Persistence&);

    QWidget* window() const { return m_window ? m_window() : nullptr; }
    void copyInBackground(const QList<QUuid>& ids, PasteboardItemsReader read);

    HistoryListServices m_services;
    std::unique_ptr<SaveFileChooser> m_dialogChooser;
    HistoryListModel& m_model;
    std::function<QWidget*()> m_window;
    // Counts the copies asked for; only the last one's read reaches the pasteboard.
    quint64 m_lastCopy = 0;
    // The context of the results that come back from workers; the last member, so that it goes first.
    QObject m_deliveries;
};
