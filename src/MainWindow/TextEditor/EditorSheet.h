#pragma once

#include "MainWindow/TextEditor/HistoryEditorServices.h"
#include "Store/History/History.h"
#include "Store/History/HistoryEdits.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class StyledTextLabel;

// The frame both history editors share: a sheet (window-modal on the main window) with the text view, the
// line and character count, Cancel and Save. Save is enabled exactly when the text is not empty, so it stays
// disabled until the first change; the count follows every change. Escape and Cancel close the sheet without
// writing anything. Save replaces the history by one holding the edited content on a worker, since the write
// may put a large content into a file; meanwhile the text is read-only, Save and Cancel are disabled and
// Escape does nothing. Once the write is done the sheet closes; when it failed, the sheet shows "Failed to
// Save" and stays open with the edited text. Main thread only.
class EditorSheet : public QDialog {
    Q_OBJECT

public:
    const History& history() const { return m_history; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    StyledTextLabel* textInfoLabel() const { return m_textInfoLabel; }
    // A line saying why the text cannot be saved; hidden while it can.
    QLabel* noticeLabel() const { return m_noticeLabel; }

    // What the Save button does: true when the write was started; the sheet closes once it has succeeded.
    bool save();

    // Escape and Cancel: closes the sheet, except while a save is writing.
    void reject() override;

protected:
    EditorSheet(HistoryEditorServices services, History history, QWidget* parent);

    // Lays out the sheet around the subclass's text view; no heading when `heading` is empty.
    void setUpViews(QWidget* textView, const QString& heading);
    // The count of the text first shown; Save waits for the user's first change.
    void showInitialText(const QString& plainText);
    // After every change: Save and the count follow the text's plain characters.
    void textDidChange(const QString& plainText);
    // Shows why the text cannot be saved and keeps Save disabled from now on.
    void refuseSaving(const QString& reason);

    // The content Save stores; none after showing the user why it cannot be stored.
    virtual std::optional<EditedContent> editedContent() = 0;
    // While a save is writing the text cannot change.
    virtual void setTextReadOnly(bool readOnly) = 0;

    const HistoryEditorServices& services() const { return m_services; }
    void showSaveFailure(const QString& informativeText);

private:
    void setSaving(bool saving);
    void saveFinished(const std::optional<History>& saved);

    HistoryEditorServices m_services;
    History m_history;
    QPushButton* m_saveButton;
    QPushButton* m_cancelButton;
    StyledTextLabel* m_textInfoLabel;
    QLabel* m_noticeLabel;
    bool m_savingRefused = false;
    bool m_saving = false;
};
