#pragma once

#include "MainWindow/TextEditor/EditorSheet.h"

#include <memory>

class QTextDocument;
class RichTextView;

// The sheet that edits a rich-text history: its stored RTF in an editable rich-text view, with the count and
// buttons of the plain-text editor but no heading. The stored rows and the rich text (which may be kept in a
// file) are read and decoded on a worker; until they arrive the view shows the title, read-only, and Save
// stays disabled. Save replaces the history by one whose only item is the edited text as RTF; its title is
// the text's plain characters. When the stored rich text cannot be read the sheet keeps showing the title,
// says why, and cannot save (saving would replace the rich text by plain text); when the edited text has no
// RTF form that reads back, Save says so and stores nothing. Main thread only.
class RichTextEditorWindowController final : public EditorSheet {
    Q_OBJECT

public:
    RichTextEditorWindowController(HistoryEditorServices services, History history, QWidget* parent = nullptr);

    RichTextView* richTextView() const { return m_richTextView; }

protected:
    std::optional<EditedContent> editedContent() override;
    void setTextReadOnly(bool readOnly) override;

private:
    void loadStoredRichText();
    // Makes the history's rich text editable; null (its rows cannot be read or hold no readable RTF) keeps
    // the title and refuses saving.
    void showStoredRichText(std::unique_ptr<QTextDocument> document);

    RichTextView* m_richTextView;
};
