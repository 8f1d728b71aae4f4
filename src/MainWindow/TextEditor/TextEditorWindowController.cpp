/*
 * Builds the plain-text editing sheet: a padded plain-text view filled with the history's title,
 * with every later change forwarded to EditorSheet.
 */
#include "MainWindow/TextEditor/TextEditorWindowController.h"

#include "MainWindow/TextEditor/InsetTextView.h"

#include <QPlainTextEdit>

TextEditorWindowController::TextEditorWindowController(HistoryEditorServices services, History history, QWidget* parent)
    : EditorSheet(std::move(services), std::move(history), parent)
    , m_plainTextView(new InsetTextView<QPlainTextEdit>({ .horizontal = 15, .vertical = 10, .padding = 5 }, this))
{
    setObjectName(QStringLiteral("TextEditorWindowController"));
    setUpViews(m_plainTextView, tr("Edit"));
    setUpTextView();
}

void TextEditorWindowController::setUpTextView()
{
    // The text is set before the connection is made, so filling it in does not count as a change
    // and Save stays off.
    m_plainTextView->setPlainText(history().title);
    showInitialText(history().title);
    connect(
        m_plainTextView, &QPlainTextEdit::textChanged, this, [this] { textDidChange(m_plainTextView->toPlainText()); });
}

std::optional<EditedContent> TextEditorWindowController::editedContent()
{
    // May be none, and EditorSheet::save then stops without writing.
    return plainTextEdit(m_plainTextView->toPlainText());
}

void TextEditorWindowController::setTextReadOnly(bool readOnly)
{
    m_plainTextView->setReadOnly(readOnly);
}
