#include "MainWindow/History/HistoryActionPerformer.h"

#include "Actions/HistoryCommands.h"
#include "Actions/OpenWithHistories.h"
#include "Actions/SnippetCommands.h"
#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "MainWindow/History/HistoryListData.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistorySaveAs.h"
#include "MainWindow/History/SaveFileChooser.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistorySnippetConversion.h"

#include <QCoreApplication>
#include <QMenu>

HistoryActionPerformer::HistoryActionPerformer(
    const HistoryListServices& services, HistoryListModel& model, std::function<QWidget*()> window)
    : m_services(services)
    , m_model(model)
    , m_window(std::move(window))
{
    if (!m_services.fileChooser) {
        m_dialogChooser = std::make_unique<DialogSaveFileChooser>();
        m_services.fileChooser = m_dialogChooser.get();
    }
}

HistoryActionPerformer::~HistoryActionPerformer() = default;

void HistoryActionPerformer::copy(const QList<QUuid>& ids)
{
    copyInBackground(ids, &readPasteboardItems);
}

void HistoryActionPerformer::copyAsPlainText(const QList<QUuid>& ids)
{
    copyInBackground(ids, &readPlainTextPasteboardItems);
}

// A selection's histories may be large, and an image's payload is a file of many megabytes: both are read on
// a worker; the pasteboard, which belongs to the main thread, is written when they are back. Reads end in any
// order: a copy whose read ends after a later copy was asked for is dropped, so the last one asked for stays.
void HistoryActionPerformer::copyInBackground(const QList<QUuid>& ids, PasteboardItemsReader read)
{
    if (!m_services.database || ids.isEmpty()) {
        return;
    }
    const quint64 copy = ++m_lastCopy;
    runInBackground(
        &m_deliveries,
        [database = m_services.database, ids, &persistence = m_services.persistence, read] {
            return withErrorReporting([&] {
                return read(*database, fetchHistoriesByID(database.get(), ids), persistence);
            }).value_or(QList<HistoryPasteboardItems>());
        },
        [this, copy](const QList<HistoryPasteboardItems>& items) {
            if (copy == m_lastCopy) {
                writePasteboardItems(*m_services.database, items, m_services.pasteboard);
            }
        });
}

void HistoryActionPerformer::paste(const QList<History>& histories)
{
    if (m_services.paste && !histories.isEmpty()) {
        m_services.paste(histories);
    }
}

void HistoryActionPerformer::open(const QList<History>& histories)
{
    if (m_services.database) {
        openHistories(*m_services.database, window(), {}, histories, m_services.desktop, m_services.alert);
    }
}

void HistoryActionPerformer::showInFinder(const QList<History>& histories)
{
    if (m_services.database && !histories.isEmpty()) {
        ::showInFinder(*m_services.database, window(), {}, histories, m_services.desktop, m_services.alert);
    }
}

void HistoryActionPerformer::openSourceURLs(const QList<History>& histories)
{
    ::openSourceURLs(histories, m_services.desktop);
}

void HistoryActionPerformer::openWith(const DesktopApplication& application, const QList<History>& histories)
{
    if (m_services.database) {
        openWithApplication(application, *m_services.database, histories, m_services.desktop);
    }
}

void HistoryActionPerformer::saveAs(const QUuid& historyID)
{
    if (m_services.database) {
        saveHistoryImage(historyID, m_services.database, m_services.persistence, *m_services.fileChooser, window(),
            m_services.alert, &m_deliveries);
    }
}

void HistoryActionPerformer::edit(const History& history)
{
    if (m_services.edit) {
        m_services.edit(history);
    }
}

void HistoryActionPerformer::convertToSnippets(const QList<History>& histories, const std::optional<QUuid>& folderID)
{
    if (!m_services.database || histories.isEmpty()) {
        return;
    }
    try {
        const QList<QUuid> ids
            = convertHistoriesToSnippets(*m_services.database, histories, folderID, m_services.persistence);
        selectInMainWindow(ids.first(), folderID);
    } catch (const std::exception& error) {
        qCWarning(
            lcInterface, "Converting %lld histories to snippets failed: %s", qint64(histories.size()), error.what());
        m_services.alert(window(), QCoreApplication::translate("HistoryActions", "Failed to Convert to Snippet"),
            QString::fromUtf8(error.what()));
    }
}

void HistoryActionPerformer::remove(const QList<History>& histories)
{
    if (!m_services.database || histories.isEmpty()) {
        return;
    }
    deleteHistoriesIgnoringErrors(*m_services.database, histories, m_services.persistence, m_services.favicons);
    m_model.forgetImages(historyIDs(histories));
}

std::unique_ptr<QMenu> HistoryActionPerformer::shareMenu(const QList<History>& histories)
{
    if (!m_services.database) {
        return nullptr;
    }
    const SharingItems items = sharingItems(*m_services.database, histories, m_services.persistence);
    return items.isEmpty() ? nullptr : ::shareMenu(items, m_services.desktop);
}
