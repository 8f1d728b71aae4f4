#pragma once

#include "Actions/ActionAlert.h"
#include "Store/Folder/Folder.h"

#include <QDialog>

#include <memory>
#include <optional>

class ActionForm;
class DatabaseWriter;
class FormActions;
class QLineEdit;

// The sheet that creates a snippet folder or, given one, renames it: a heading, the title field (focused, and
// holding the folder's title when renaming) and Cancel and Save. Save is disabled while the field is empty;
// the title is stored exactly as typed. A new folder goes after the others; a rename changes only the title
// and its updatedAt. A failed write is shown in an alert worded by the error, and the sheet stays open with
// the typed title. Modal to its parent window. Main thread only.
class FolderWindowController final : public QDialog {
    Q_OBJECT

public:
    FolderWindowController(std::shared_ptr<DatabaseWriter> database, std::optional<Folder> folder,
        QWidget* parent = nullptr, ActionAlert alert = showActionAlert);

    const std::optional<Folder>& folder() const { return m_folder; }
    QLineEdit* titleField() const { return m_title; }
    FormActions* formActions() const { return m_actions; }
    ActionForm* form() const { return m_form; }

    // "New Folder", or "Rename Folder “<title>”".
    QString formTitle() const;

    // Writes the folder and closes the sheet; false (the sheet open) when the title is empty or the write failed.
    bool saveFolder();

private:
    std::shared_ptr<DatabaseWriter> m_database;
    std::optional<Folder> m_folder;
    ActionAlert m_alert;
    ActionForm* m_form;
    QLineEdit* m_title;
    FormActions* m_actions;
};
