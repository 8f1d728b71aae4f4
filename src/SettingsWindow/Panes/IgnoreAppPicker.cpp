/*
 * Builds a dialog listing applications to ignore: running ones under a "Running" header, then
 * desktop entries under "Installed". Each id appears once, and the program's own id is never
 * listed. Headers are enabled but not selectable, and filter, chosen, choose and the double-click
 * handler all test that flag to tell applications from headers. Each application row keeps its id
 * and stored name in item data, which is what chosen returns.
 */
#include "SettingsWindow/Panes/IgnoreAppPicker.h"

#include "Core/AppPaths.h"
#include "Platform/Workspace/ApplicationIcon.h"
#include "Platform/Workspace/Workspace.h"
#include "SettingsWindow/Panes/ApplicationListDelegate.h"
#include "Widgets/LiteralText.h"
#include "Widgets/ScreenFit.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Custom item-data roles holding each application row's id and name.
constexpr int idRole = Qt::UserRole;
constexpr int nameRole = Qt::UserRole + 1;

} // namespace

IgnoreAppPicker::IgnoreAppPicker(Workspace& workspace, QWidget* parent)
    : QDialog(parent)
    , m_search(new QLineEdit(this))
    , m_list(new QListWidget(this))
{
    setWindowTitle(tr("Choose Applications"));
    resize(420, 480);
    // Applied after the size is set, so the 420 by 480 dialog is kept within the screen.
    ScreenFit::keepOnScreen(*this);
    m_search->setPlaceholderText(tr("Search"));
    m_search->setClearButtonEnabled(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setIconSize(QSize(24, 24));
    m_list->setItemDelegate(new ApplicationListDelegate(m_list));

    // The program never records its own copies: it is no application to ignore.
    QSet<QString> listed{ QLatin1String(AppPaths::applicationId) };
    QList<RunningApplication> running = workspace.runningApplications();
    // Drops the program's own process as well as any process under its id.
    running.removeIf([](const RunningApplication& application) {
        return application.pid == QCoreApplication::applicationPid()
            || application.bundleIdentifier == QLatin1String(AppPaths::applicationId);
    });
    if (!running.isEmpty()) {
        addHeader(tr("Running"));
    }
    // Running applications come first, so an id that is also installed keeps its running row and
    // name.
    for (const RunningApplication& application : running) {
        if (!listed.contains(application.bundleIdentifier)) {
            listed.insert(application.bundleIdentifier);
            addApplication({ application.bundleIdentifier, application.localizedName },
                ApplicationIcon::fromIconName(application.iconName));
        }
    }
    // This header is always added, even when no installed application follows it.
    addHeader(tr("Installed"));
    for (const DesktopEntry& entry : workspace.installedApplications()) {
        if (!listed.contains(entry.id)) {
            listed.insert(entry.id);
            addApplication({ entry.id, entry.localizedName() }, ApplicationIcon::fromIconName(entry.icon));
        }
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_add = buttons->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
    m_add->setEnabled(false);
    // Add starts disabled and enables only while at least one row is selected.
    m_add->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemSelectionChanged, this,
        [this] { m_add->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Headers are not selectable, so double-clicking one does not accept.
        if (item->flags() & Qt::ItemIsSelectable) {
            accept();
        }
    });
    connect(m_search, &QLineEdit::textChanged, this, &IgnoreAppPicker::filter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

void IgnoreAppPicker::addHeader(const QString& text)
{
    auto* item = new QListWidgetItem(text, m_list);
    // Enabled only, not selectable: a header cannot be chosen, and filter never hides it.
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
}

void IgnoreAppPicker::addApplication(const IgnoreApp& app, const QIcon& icon)
{
    // The id tells apart two applications of one name.
    auto* item = new QListWidgetItem(icon, app.name, m_list);
    item->setToolTip(literalToolTip(app.id));
    item->setData(idRole, app.id);
    item->setData(nameRole, app.name);
}

void IgnoreAppPicker::filter(const QString& text)
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        const bool isApplication = item->flags() & Qt::ItemIsSelectable;
        // Matches the visible name or the id, ignoring case. Empty text matches every row, so
        // clearing the search shows all applications again.
        const bool matches = item->text().contains(text, Qt::CaseInsensitive)
            || item->data(idRole).toString().contains(text, Qt::CaseInsensitive);
        item->setHidden(isApplication && !matches);
    }
}

QList<IgnoreApp> IgnoreAppPicker::chosen() const
{
    QList<IgnoreApp> apps;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        if (item->isSelected() && (item->flags() & Qt::ItemIsSelectable)) {
            apps.append({ item->data(idRole).toString(), item->data(nameRole).toString() });
        }
    }
    return apps;
}

bool IgnoreAppPicker::choose(const QString& id)
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        // Selects only the first application row with this id and adds it to any selection already
        // made.
        if ((item->flags() & Qt::ItemIsSelectable) && item->data(idRole).toString() == id) {
            item->setSelected(true);
            return true;
        }
    }
    return false;
}
