#pragma once

#include "Actions/ActionAlert.h"
#include "MainWindow/Snippets/Detail/ShownStoredText.h"
#include "SharedValues/ObservationToken.h"
#include "Store/Snippet/Snippet.h"

#include <QWidget>

#include <memory>
#include <optional>

class DatabaseWriter;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTextEdit;
class StyledTextLabel;

// The snippet editor beside the snippet list: "No Selection" or "<n> Snippets Selected" unless exactly one
// snippet is selected ("currentSnippets"), and then its title, abbreviation, kind and text. Edits are written
// when a field or the text loses the focus or Return ends it (only what changed, with a new updatedAt), and
// also when the selection moves on while an edit is pending, so no edit is lost. The abbreviation field keeps
// the abbreviation rule as the user types; one that another snippet uses is refused with "Abbreviation Not
// Available" and the field keeps it and the focus; when the focus left it for another snippet, that one is
// shown, the refused abbreviation is dropped without a second alert and the other edits are written. A rich-text
// snippet is edited with its formatting and stored with its RTF and plain text together. The kind is shown, not
// changed. Main thread only.
class SnippetsDetailViewController final : public QWidget {
    Q_OBJECT

public:
    explicit SnippetsDetailViewController(
        std::shared_ptr<DatabaseWriter> database, ActionAlert alert = showActionAlert, QWidget* parent = nullptr);
    ~SnippetsDetailViewController() override;

    // 0: the empty state, 1: the editing views.
    int currentTab() const;
    QLabel* noSelectionLabel() const { return m_noSelection; }
    QLineEdit* titleField() const { return m_title; }
    QLineEdit* abbreviationField() const { return m_abbreviation; }
    QComboBox* contentTypeButton() const { return m_contentType; }
    QTextEdit* textView() const { return m_text; }
    StyledTextLabel* contentLengthLabel() const { return m_contentLength; }
    // The snippet shown, as last written by the editor.
    const std::optional<Snippet>& snippet() const { return m_snippet; }

    // Puts the cursor in the title field of the snippet shown.
    void beginEditing();

    // Writes what differs from the snippet shown; false when nothing was written.
    bool saveSnippetEdits();
    // Whether the abbreviation field's text may be kept: empty, or used by no other snippet; otherwise shows
    // the alert and answers false.
    bool checkAbbreviationAvailable();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildViews();
    void showSelection();
    void showSnippet(const Snippet& snippet);
    void abbreviationEditingFinished();
    // Each change of the text: the content-length label, and what the change did to the stored text.
    void followTextEdit();

    std::shared_ptr<DatabaseWriter> m_database;
    ActionAlert m_alert;
    QStackedWidget* m_tabs;
    QLabel* m_noSelection;
    QLineEdit* m_title;
    QLineEdit* m_abbreviation;
    QComboBox* m_contentType;
    QTextEdit* m_text;
    StyledTextLabel* m_contentLength;
    QLabel* m_cursorPosition;
    std::optional<Snippet> m_snippet;
    // The snippet's text as last shown or written, followed through the document's edits.
    std::optional<ShownStoredText> m_shownText;
    // The document's undo steps when its text last changed, and whether it added one since.
    int m_undoSteps = 0;
    bool m_undoStepAdded = false;
    // The document's changes since its text was last followed, and the last one.
    int m_changeCount = 0;
    ShownStoredText::Span m_change;
    // The last abbreviation of the snippet shown that was refused with an alert.
    std::optional<QString> m_refusedAbbreviation;
    ObservationToken m_selectionObservation;
};
