#include "MainWindow/Folder/FolderWindowController.h"

#include "Database/DatabaseWriter.h"
#include "MainWindow/Folder/ActionForm.h"
#include "MainWindow/Folder/FormActions.h"
#include "Store/Folder/FolderActions.h"
#include "Widgets/LiteralText.h"
#include "Widgets/ScreenFit.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int formWidth = 420;

} // namespace

FolderWindowController::FolderWindowController(
    std::shared_ptr<DatabaseWriter> database, std::optional<Folder> folder, QWidget* parent, ActionAlert alert)
    : QDialog(parent)
    , m_database(std::move(database))
    , m_folder(std::move(folder))
    , m_alert(std::move(alert))
    , m_form(new ActionForm(formWidth, formTitle(), std::nullopt, this))
    , m_title(new QLineEdit(m_folder ? m_folder->title : QString(), m_form))
    , m_actions(new FormActions(
          tr("Save"), [this] { reject(); }, [this] { saveFolder(); }, m_form))
{
    setWindowTitle(m_folder ? literalWindowTitle(m_folder->title) : tr("New Folder"));
    setWindowModality(Qt::WindowModal);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_title->setAccessibleName(tr("Folder title"));
    m_form->addRow(m_title);
    m_form->addRow(m_actions);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_form);
    ScreenFit::keepOnScreen(*this);
    m_actions->setDefaultDisabled(m_title->text().isEmpty());
    connect(m_title, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_actions->setDefaultDisabled(text.isEmpty()); });
    m_title->setFocus(Qt::OtherFocusReason);
    // Again once the sheet is on screen: the window manager may hand the focus around while it maps the sheet.
    QTimer::singleShot(0, m_title, [field = m_title] { field->setFocus(Qt::OtherFocusReason); });
}

QString FolderWindowController::formTitle() const
{
    if (!m_folder) {
        return tr("New Folder");
    }
    return tr("Rename Folder “%1”").arg(m_folder->title);
}

bool FolderWindowController::saveFolder()
{
    const QString title = m_title->text();
    if (title.isEmpty() || !m_database) {
        return false;
    }
    try {
        m_database->write([&](Database& db) {
            if (m_folder) {
                renameFolder(db, m_folder->id, title);
            } else {
                createFolder(db, title);
            }
        });
    } catch (const std::exception& error) {
        m_alert(this, QString::fromUtf8(error.what()), QString());
        return false;
    }
    accept();
    return true;
}
