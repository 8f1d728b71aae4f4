#include "MainWindow/RichTextEditor/RichTextEditorWindowController.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "MainWindow/RichTextEditor/RichTextView.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"

#include <QTextDocument>

RichTextEditorWindowController::RichTextEditorWindowController(
    HistoryEditorServices services, History history, QWidget* parent)
    : EditorSheet(std::move(services), std::move(history), parent)
    , m_richTextView(new RichTextView(this))
{
    setObjectName(QStringLiteral("RichTextEditorWindowController"));
    setUpViews(m_richTextView, QString());
    setUpTextView();
}

std::unique_ptr<QTextDocument> RichTextEditorWindowController::storedRichText() const
{
    if (!services().database) {
        return nullptr;
    }
    const auto rows = withErrorReporting([&] {
        return services().database->read([&](Database& db) { return fetchPasteboardItems(db, history().id); });
    });
    return rows ? rtfAttributedString(*rows, services().persistence) : nullptr;
}

void RichTextEditorWindowController::setUpTextView()
{
    if (auto document = storedRichText()) {
        document->setParent(m_richTextView); // the view owns a document only when it is its parent
        m_richTextView->setDocument(document.release());
        m_richTextView->applyPadding();
    } else {
        m_richTextView->setPlainText(history().title);
        m_richTextView->setReadOnly(true);
        refuseSaving(tr("The rich text of this history cannot be read, so it cannot be edited here."));
    }
    m_richTextView->moveCursor(QTextCursor::Start);
    showInitialText(m_richTextView->document()->toPlainText());
    connect(m_richTextView, &QTextEdit::textChanged, this,
        [this] { textDidChange(m_richTextView->document()->toPlainText()); });
}

std::optional<EditedContent> RichTextEditorWindowController::editedContent()
{
    auto content = richTextEdit(*m_richTextView->document());
    if (!content) {
        showSaveFailure(tr("The edited text cannot be written as rich text. The history was left as it was."));
    }
    return content;
}
