/*
 * Runs the rich-text editing sheet. The constructor shows the history's title read-only, then
 * loadStoredRichText reads and decodes the stored rows on a worker. The worker hands a
 * QTextDocument to showStoredRichText on the main thread, which installs it and allows editing, or
 * refuses saving when nothing could be read. When saving, editedContent turns the view's document
 * back into content through richTextEdit.
 */
#include "MainWindow/RichTextEditor/RichTextEditorWindowController.h"

#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "MainWindow/RichTextEditor/RichTextView.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"

#include <QTextDocument>
#include <QThread>

namespace {

// The result of the worker's read: a document that already belongs to the main thread, or null. A shared
// holder, since a future's result is copied; the sheet takes the document out of it.
struct StoredRichText {
    // The completion handler moves the document out, so the shared holder is left empty.
    std::unique_ptr<QTextDocument> document;
};

// Runs on the worker. When the rows cannot be read, or hold no readable RTF, the returned holder's
// document is null.
std::shared_ptr<StoredRichText> readStoredRichText(
    DatabaseWriter& database, const QUuid& historyID, const Persistence& persistence, QThread* mainThread)
{
    auto stored = std::make_shared<StoredRichText>();
    const auto rows = withErrorReporting(
        [&] { return database.read([&](Database& db) { return fetchPasteboardItems(db, historyID); }); });
    if (rows) {
        stored->document = rtfAttributedString(*rows, persistence);
    }
    if (stored->document) {
        // A QObject made on the worker belongs to the worker's thread, and only that thread can
        // hand it over. Without this move, the main thread could not make the view the document's
        // parent.
        stored->document->moveToThread(mainThread);
    }
    return stored;
}

} // namespace

RichTextEditorWindowController::RichTextEditorWindowController(
    HistoryEditorServices services, History history, QWidget* parent)
    : EditorSheet(std::move(services), std::move(history), parent)
    , m_richTextView(new RichTextView(this))
{
    setObjectName(QStringLiteral("RichTextEditorWindowController"));
    setUpViews(m_richTextView, QString());
    m_richTextView->setPlainText(this->history().title);
    m_richTextView->setReadOnly(true);
    showInitialText(this->history().title);
    loadStoredRichText();
}

void RichTextEditorWindowController::loadStoredRichText()
{
    // Without a database, goes straight to the path that refuses saving.
    if (!services().database) {
        showStoredRichText(nullptr);
        return;
    }
    // Running in the background with this as the context, the completion handler runs on this
    // object's thread.
    runInBackground(
        this,
        [database = services().database, id = history().id, &persistence = services().persistence,
            mainThread = thread()] { return readStoredRichText(*database, id, persistence, mainThread); },
        [this](const std::shared_ptr<StoredRichText>& stored) { showStoredRichText(std::move(stored->document)); });
}

void RichTextEditorWindowController::showStoredRichText(std::unique_ptr<QTextDocument> document)
{
    if (document) {
        document->setParent(m_richTextView); // the view owns a document only when it is its parent
        m_richTextView->setDocument(document.release());
        m_richTextView->applyPadding();
        m_richTextView->setReadOnly(false);
    } else {
        refuseSaving(tr("The rich text of this history cannot be read, so it cannot be edited here."));
    }
    m_richTextView->moveCursor(QTextCursor::Start);
    // Uses the loaded document's text, or the title when nothing was read.
    showInitialText(m_richTextView->document()->toPlainText());
    // Connected only now, so installing the document is not reported as an edit.
    connect(m_richTextView, &QTextEdit::textChanged, this,
        [this] { textDidChange(m_richTextView->document()->toPlainText()); });
}

std::optional<EditedContent> RichTextEditorWindowController::editedContent()
{
    auto content = richTextEdit(*m_richTextView->document());
    // richTextEdit gives nothing when the text cannot be written as RTF, and the empty result then
    // stops the save.
    if (!content) {
        showSaveFailure(tr("The edited text cannot be written as rich text. The history was left as it was."));
    }
    return content;
}

void RichTextEditorWindowController::setTextReadOnly(bool readOnly)
{
    m_richTextView->setReadOnly(readOnly);
}
