#include "MainWindow/History/HistoryActionPerformer.h"

#include "Actions/HistoryCommands.h"
#include "Actions/OpenWithHistories.h"
#include "Actions/ShareMenu.h"
#include "Actions/SnippetCommands.h"
#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistorySaveAs.h"
#include "MainWindow/History/SaveFileChooser.h"
#include "PasteboardMonitor/UntakenCopies.h"
#include "Store/History/HistoriesByID.h"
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

namespace {

// What sharing offers, made on a worker: a rich text's document is read there and only its text comes back.
struct ShareContent {
    QList<QUrl> files;
    QString text;
    bool isEmpty = true;
};

ShareContent shareContent(DatabaseWriter& reader, const QList<History>& histories, const Persistence& persistence)
{
    const SharingItems items = sharingItems(reader, histories, persistence);
    return { items.attachments(), items.plainText(), items.isEmpty() };
}

// How converting ended: the new snippets' ids, or the reason it failed.
struct Conversion {
    QList<QUuid> snippetIDs;
    QString failure;
};

Conversion convert(DatabaseWriter& writer, const QList<History>& histories, const std::optional<QUuid>& folderID,
    const Persistence& persistence)
{
    if (histories.isEmpty()) {
        return {};
    }
    try {
        return { convertHistoriesToSnippets(writer, histories, folderID, persistence), {} };
    } catch (const std::exception& error) {
        qCWarning(
            lcInterface, "Converting %lld histories to snippets failed: %s", qint64(histories.size()), error.what());
        return { {}, QString::fromUtf8(error.what()) };
    }
}

} // namespace

template <typename Read, typename Handle>
void HistoryActionPerformer::readInBackground(const QList<QUuid>& ids, Read read, Handle handle)
{
    using Result = std::remove_cvref_t<std::invoke_result_t<Read&, DatabaseWriter&, const QList<History>&>>;
    if (!m_services.database || ids.isEmpty()) {
        return;
    }
    // Delivered through m_deliveries: a performer gone before the read ends takes the delivery with it. The task
    // holds its own copy of the database and of the ids; what `read` refers to is process-wide.
    runInBackground(
        &m_deliveries,
        [database = m_services.database, ids, read = std::move(read)] {
            // Nothing may escape into the future: the watcher's result() would throw it on the interface thread.
            return withErrorReporting([&] {
                return read(*database, fetchHistoriesByID(database.get(), ids));
            }).value_or(Result());
        },
        std::move(handle));
}

void HistoryActionPerformer::copy(const QList<QUuid>& ids)
{
    readPasteboardItemsInBackground(ids, &readPasteboardItems, [this](const QList<HistoryPasteboardItems>& items) {
        writePasteboardItems(*m_services.database, items, m_services.pasteboard);
    });
}

void HistoryActionPerformer::copyAsPlainText(const QList<QUuid>& ids)
{
    readPasteboardItemsInBackground(
        ids, &readPlainTextPasteboardItems, [this](const QList<HistoryPasteboardItems>& items) {
            writePasteboardItems(*m_services.database, items, m_services.pasteboard);
        });
}

void HistoryActionPerformer::paste(const QList<QUuid>& ids)
{
    if (!m_services.paste || ids.isEmpty()) {
        return;
    }
    // A copy asked for while the paste reads replaces it, as a later copy replaces a copy.
    const quint64 paste = ++*m_lastCopyOrPaste;
    m_services.paste(
        [ids, &persistence = m_services.persistence, latest = m_lastCopyOrPaste, paste](DatabaseWriter& database) {
            QList<HistoryPasteboardItems> items
                = readPasteboardItems(database, fetchHistoriesByID(&database, ids), persistence);
            return *latest == paste ? items : QList<HistoryPasteboardItems>();
        });
}

// A selection's histories may be large, and an image's payload is a file of many megabytes: both are read on
// a worker; the pasteboard, which belongs to the main thread, is written when they are back. Reads end in any
// order: a copy whose read ends after a later copy or paste was asked for is dropped, so the last one asked for
// stays.
void HistoryActionPerformer::readPasteboardItemsInBackground(
    const QList<QUuid>& ids, PasteboardItemsReader read, PasteboardItemsHandler handle)
{
    if (!m_services.database || ids.isEmpty()) {
        return;
    }
    const quint64 copy = ++m_lastCopy;
    ++*m_lastCopyOrPaste;
    readInBackground(
        ids,
        [read, &persistence = m_services.persistence](DatabaseWriter& database, const QList<History>& histories) {
            return read(database, histories, persistence);
        },
        [this, copy, handle = std::move(handle)](const QList<HistoryPasteboardItems>& items) {
            // A copy the user made in another program just before is recorded before this one replaces it.
            whenCopiesTaken(m_services.untakenCopies, &m_deliveries, [this, copy, handle, items] {
                if (copy == m_lastCopy) {
                    handle(items);
                }
            });
        });
}

void HistoryActionPerformer::open(const QList<QUuid>& ids)
{
    readInBackground(
        ids,
        [](DatabaseWriter& database, const QList<History>& histories) {
            return histories.isEmpty() ? std::nullopt : std::optional(historyOpenTargets(database, histories));
        },
        [this](const std::optional<HistoryOpenTargets>& targets) {
            if (targets) {
                openHistoryTargets(window(), {}, *targets, m_services.desktop, m_services.alert);
            }
        });
}

void HistoryActionPerformer::showInFinder(const QList<QUuid>& ids)
{
    readInBackground(
        ids,
        [](DatabaseWriter& database, const QList<History>& histories) {
            return histories.isEmpty() ? std::nullopt : std::optional(historiesFileURLs(database, histories));
        },
        [this](const std::optional<QList<QUrl>>& files) {
            if (files) {
                revealFiles(window(), {}, *files, m_services.desktop, m_services.alert);
            }
        });
}

void HistoryActionPerformer::openSourceURLs(const QList<QUuid>& ids)
{
    readInBackground(
        ids, [](DatabaseWriter&, const QList<History>& histories) { return histories; },
        [this](const QList<History>& histories) { ::openSourceURLs(histories, m_services.desktop); });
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

// A rich text's RTF is read from its rows, maybe from an asset file, and the snippets are written: all of it on
// the worker, which is where the failure is learnt too.
void HistoryActionPerformer::convertToSnippets(const QList<QUuid>& ids, const std::optional<QUuid>& folderID)
{
    readInBackground(
        ids,
        [folderID, &persistence = m_services.persistence](DatabaseWriter& database, const QList<History>& histories) {
            return convert(database, histories, folderID, persistence);
        },
        [this, folderID](const Conversion& conversion) {
            if (!conversion.failure.isEmpty()) {
                m_services.alert(window(),
                    QCoreApplication::translate("HistoryActions", "Failed to Convert to Snippet"), conversion.failure);
            } else if (!conversion.snippetIDs.isEmpty() && m_services.requests) {
                selectInMainWindow(*m_services.requests, conversion.snippetIDs.first(), folderID);
            }
        });
}

void HistoryActionPerformer::remove(const QList<QUuid>& ids)
{
    if (!m_services.database || ids.isEmpty()) {
        return;
    }
    // The rows go when the list's query fetches again after the commit; their images are forgotten once the
    // histories are deleted.
    runInBackground(
        &m_deliveries,
        [database = m_services.database, ids, &persistence = m_services.persistence, &favicons = m_services.favicons] {
            deleteHistoriesIgnoringErrors(*database, ids, persistence, favicons);
            return true;
        },
        [this, ids](bool) { m_model.forgetImages(ids); });
}

void HistoryActionPerformer::makeShareMenu(const QList<QUuid>& ids, std::function<void(std::unique_ptr<QMenu>)> show)
{
    if (!m_services.database || ids.isEmpty()) {
        show(nullptr);
        return;
    }
    readInBackground(
        ids,
        [&persistence = m_services.persistence](DatabaseWriter& database, const QList<History>& histories) {
            return shareContent(database, histories, persistence);
        },
        [this, show = std::move(show)](const ShareContent& content) {
            show(content.isEmpty ? nullptr : ShareMenu::make(m_services.desktop, content.files, content.text));
        });
}
