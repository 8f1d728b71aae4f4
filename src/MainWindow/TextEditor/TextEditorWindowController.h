#pragma once

#include "MainWindow/TextEditor/EditorSheet.h"

class QPlainTextEdit;

// The sheet that edits the text of a plain-text, link or colour history: the heading "Edit" over the history's
// title in an editable plain-text view. Save replaces the history by one whose only item is the edited text
// as UTF-8 plain text; the content type stays as it was (a link stays a link), and everything else the old
// history held (other types, link title, favicon, source) is gone. Main thread only.
class TextEditorWindowController final : public EditorSheet {
    Q_OBJECT

public:
    TextEditorWindowController(HistoryEditorServices services, History history, QWidget* parent = nullptr);

    QPlainTextEdit* plainTextView() const { return m_plainTextView; }

protected:
    std::optional<EditedContent> editedContent() override;
    void setTextReadOnly(bool readOnly) override;

private:
    void setUpTextView();

    QPlainTextEdit* m_plainTextView;
};
