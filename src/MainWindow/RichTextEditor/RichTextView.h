#pragma once

#include "MainWindow/TextEditor/InsetTextView.h"

#include <QTextEdit>

// The rich-text editor's text view. It edits only what the RTF reader and writer carry: text pasted or
// dropped into it is taken as RTF when the source offers RTF, else as plain text, never as HTML (which
// could name images and other resources). What it copies carries RTF beside the plain text, so formatting
// moves within the view and to other programs. Ctrl+B, Ctrl+I and Ctrl+U switch bold, italic and
// underline of the selection or of what is typed next. Main thread only.
class RichTextView final : public InsetTextView<QTextEdit> {
public:
    explicit RichTextView(QWidget* parent = nullptr);

    void toggleBold();
    void toggleItalic();
    void toggleUnderline();

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void addShortcut(QKeyCombination keys, void (RichTextView::*toggle)());
    void mergeFormat(const QTextCharFormat& format);
};
