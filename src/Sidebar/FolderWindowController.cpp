#include "Sidebar/FolderWindowController.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Store/Folder/Folder.h"
#include "Store/RecordQueries.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

FolderWindowController::FolderWindowController(std::shared_ptr<DatabaseWriter> database, QWidget* parent)
    : QDialog(parent)
    , m_database(std::move(database))
    , m_name(new QLineEdit(this))
{
    setWindowTitle(tr("New Folder"));
    setWindowModality(Qt::WindowModal);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_create = buttons->addButton(tr("Create"), QDialogButtonBox::AcceptRole);
    m_create->setDefault(true);
    m_create->setEnabled(false);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Name:"), m_name);
    layout->addRow(buttons);
    connect(m_name, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_create->setEnabled(!text.trimmed().isEmpty()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (save()) {
            accept();
        }
    });
}

bool FolderWindowController::save()
{
    const QString title = m_name->text().trimmed();
    if (title.isEmpty() || !m_database) {
        return false;
    }
    return withErrorReporting([&] {
        m_database->write([&](Database& db) {
            Folder::Draft folder;
            folder.id = QUuid::createUuid();
            folder.title = title;
            folder.index = nextFolderIndex(db);
            insertDrafts(db, QList<Folder::Draft>{ folder });
        });
    });
}
