#pragma once

#include <QDialog>

#include <memory>

class DatabaseWriter;
class QLineEdit;
class QPushButton;

// The sheet that creates a snippet folder, in its first form: a name field with Cancel and Create. Create
// stores a folder of that name after the existing ones and closes the sheet; a name of only spaces cannot be
// created. A failed write leaves the sheet open. Main thread only.
class FolderWindowController final : public QDialog {
    Q_OBJECT

public:
    FolderWindowController(std::shared_ptr<DatabaseWriter> database, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QPushButton* createButton() const { return m_create; }

    // Stores the folder; false when the name is blank or the write failed.
    bool save();

private:
    std::shared_ptr<DatabaseWriter> m_database;
    QLineEdit* m_name;
    QPushButton* m_create;
};
