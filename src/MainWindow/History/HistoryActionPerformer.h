#pragma once

#include "MainWindow/History/HistoryListServices.h"
#include "Platform/Desktop/DesktopApplication.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class HistoryListModel;
class QMenu;
class SaveFileChooser;
class QWidget;

// What the history list's actions do to the histories they act on: the whole stored histories, read by the
// list just before. Failed writes of copy and delete are dropped; the alerts are the store's and the
// desktop's ("Failed to Open", "Failed to Show In File Manager", "Failed to Save"), plus "Failed to Convert
// to Snippet". Main thread only.
class HistoryActionPerformer final {
public:
    // `window` gives the window alerts and dialogs belong to (none: application-modal).
    HistoryActionPerformer(
        const HistoryListServices& services, HistoryListModel& model, std::function<QWidget*()> window);
    ~HistoryActionPerformer();

    // The stored representations go back on the pasteboard, marked transient; copiedAt becomes now.
    void copy(const QList<History>& histories);
    // Only their plain text; no paste keystroke follows (it would reach this window).
    void copyAsPlainText(const QList<History>& histories);
    void paste(const QList<History>& histories);
    void open(const QList<History>& histories);
    void showInFinder(const QList<History>& histories);
    void openSourceURLs(const QList<History>& histories);
    void openWith(const DesktopApplication& application, const QList<History>& histories);
    void saveAs(const History& history);
    void edit(const History& history);
    // Inserts the snippets in one write and, once it has committed, shows the first in the snippet list
    // (of the folder). A failure is reported and nothing is selected.
    void convertToSnippets(const QList<History>& histories, const std::optional<QUuid>& folderID);
    // Deletes them with their asset and page-icon files, without asking; their row images are forgotten.
    void remove(const QList<History>& histories);
    // Return and double click: the texts are copied, then the links and files are opened.
    void openOrCopy(const QList<History>& histories);

    // The share menu ("Email") for the histories; none when they hold neither text nor a file to share.
    std::unique_ptr<QMenu> shareMenu(const QList<History>& histories);

private:
    QWidget* window() const { return m_window ? m_window() : nullptr; }

    HistoryListServices m_services;
    std::unique_ptr<SaveFileChooser> m_dialogChooser;
    HistoryListModel& m_model;
    std::function<QWidget*()> m_window;
};
