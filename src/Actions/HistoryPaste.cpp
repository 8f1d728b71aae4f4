#include "Actions/HistoryPaste.h"

#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"

namespace {

using Finish = std::function<void(PasteOutcome, const QList<History>&)>;

// Reads on the program's pool what the paste writes, then pastes it unless a later paste came meanwhile.
void readAndPaste(FrontApplicationPaster& paster, AccessibilitySource source, std::optional<WindowID> target,
    const std::shared_ptr<DatabaseWriter>& database, Pasteboard& pasteboard, const PasteboardItemsRead& read,
    quint64 request, const Finish& finish)
{
    // Delivered through the paster, which lives as long as the windows that paste.
    runInBackground(
        &paster,
        [database, read] {
            // Nothing may escape into the future: the watcher's result() would throw it on the interface thread.
            return withErrorReporting([&] { return read(*database); }).value_or(QList<HistoryPasteboardItems>());
        },
        [&paster, &pasteboard, source, target, database, request, finish](const QList<HistoryPasteboardItems>& items) {
            if (!paster.isLatestRequest(request)) {
                finish(PasteOutcome::Superseded, {});
                return;
            }
            if (items.isEmpty()) {
                finish(PasteOutcome::NothingWritten, {});
                return;
            }
            QList<History> written;
            for (const HistoryPasteboardItems& history : items) {
                written.append(history.history);
            }
            paster.paste(
                source, target,
                [database, items, &pasteboard] { return writePasteboardItems(*database, items, pasteboard); },
                [finish, written](PasteOutcome outcome) {
                    finish(outcome, outcome == PasteOutcome::NothingWritten ? QList<History>() : written);
                });
        });
}

} // namespace

void pasteHistories(FrontApplicationPaster& paster, AccessibilitySource source, std::optional<WindowID> target,
    std::shared_ptr<DatabaseWriter> database, Pasteboard& pasteboard, PasteboardItemsRead read, HistoriesPasted pasted)
{
    const auto finish = [pasted](PasteOutcome outcome, const QList<History>& written) {
        if (pasted) {
            pasted(outcome, written);
        }
    };
    if (!database || !read) {
        finish(PasteOutcome::NothingWritten, {});
        return;
    }
    const quint64 request = paster.startRequest();
    // A copy the user has just made is taken before the read: it may be the newest history the read looks for.
    paster.whenCopiesTaken(&paster, [&paster, &pasteboard, source, target, database, request, finish, read] {
        if (!paster.isLatestRequest(request)) {
            finish(PasteOutcome::Superseded, {});
            return;
        }
        readAndPaste(paster, source, target, database, pasteboard, read, request, finish);
    });
}

PasteboardItemsRead pasteboardItemsRead(QList<History> histories, bool plainText, const Persistence& persistence)
{
    return [histories = std::move(histories), plainText, &persistence](DatabaseWriter& database) {
        return plainText ? readPlainTextPasteboardItems(database, histories, persistence)
                         : readPasteboardItems(database, histories, persistence);
    };
}
