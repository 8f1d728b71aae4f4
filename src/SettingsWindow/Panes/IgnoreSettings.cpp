/*
 * Builds the Ignore Applications pane over the shared "ignore_apps.json" list. reload rebuilds
 * m_shown and the rows from the stored list on each observed change. Row indexes match m_shown
 * indexes, which is how removal maps selected rows back to records. Adding and removing each read
 * the stored list, change it and write it back in one step. The buttons follow both the selection
 * and whether SettingsFileProblem reports the file readable.
 */
#include "SettingsWindow/Panes/IgnoreSettings.h"

#include "Platform/Workspace/Workspace.h"
#include "Settings/SettingsFileKeys.h"
#include "SettingsWindow/Panes/ApplicationListDelegate.h"
#include "SettingsWindow/Panes/IgnoreAppPicker.h"
#include "SettingsWindow/Panes/SettingsFileProblem.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Widgets/LiteralText.h"
#include "Widgets/SecondaryText.h"
#include "Widgets/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An application no longer installed keeps its row with the generic application icon.
QIcon iconFor(Workspace& workspace, const QString& id)
{
    return ApplicationListDelegate::rowIcon(workspace.applicationIcon(id));
}

// Makes a flat 24 by 24 toolbar button showing the named symbol at 12 by 12.
QToolButton* barButton(const QString& symbol, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(symbolIcon(symbol));
    button->setIconSize(QSize(12, 12));
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    return button;
}

} // namespace

IgnoreSettings::IgnoreSettings(Workspace& workspace, QWidget* parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_problem(new SettingsFileProblem(
          [] { return Shared(ignoreAppsFileKey).readProblem(); }, [] { Shared(ignoreAppsFileKey).reload(); }, this))
    , m_list(new QListWidget(this))
    , m_add(barButton(QStringLiteral("plus"), QStringLiteral("add"), this))
    , m_remove(barButton(QStringLiteral("minus"), QStringLiteral("remove"), this))
{
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setIconSize(QSize(24, 24));
    m_list->setItemDelegate(new ApplicationListDelegate(m_list));
    m_add->setAccessibleName(tr("Add Applications"));
    m_remove->setAccessibleName(tr("Remove Selected Applications"));
    connect(m_add, &QToolButton::clicked, this, &IgnoreSettings::showAppPicker);
    connect(m_remove, &QToolButton::clicked, this, &IgnoreSettings::removeSelectedApps);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &IgnoreSettings::updateButtons);
    // The buttons are recomputed when the file's readability changes as well as when the selection
    // changes.
    connect(m_problem, &SettingsFileProblem::readableChanged, this, &IgnoreSettings::updateButtons);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    bar->addWidget(m_add);
    bar->addWidget(m_remove);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(secondaryText(tr("Content copied from the applications below will not be saved."), this));
    layout->addWidget(m_problem);
    layout->addWidget(m_list, 1);
    layout->addLayout(bar);

    // reload is handed to observe and its token kept in m_observation.
    m_observation = observe([this] { reload(); });
}

IgnoreSettings::~IgnoreSettings() = default;

IgnoreAppPicker* IgnoreSettings::appPicker() const
{
    return m_picker;
}

void IgnoreSettings::reload()
{
    // A row stands for a record: a record the file names twice (written by hand) is one row, and removing it
    // removes every copy.
    m_shown.clear();
    for (const IgnoreApp& app : Shared<QList<IgnoreApp>>(ignoreAppsFileKey).get()) {
        if (!m_shown.contains(app)) {
            m_shown.append(app);
        }
    }
    // Clearing the list rows also clears the selection, so updateButtons below disables "−".
    m_list->clear();
    for (const IgnoreApp& app : std::as_const(m_shown)) {
        auto* item = new QListWidgetItem(iconFor(m_workspace, app.id), app.name, m_list);
        item->setToolTip(literalToolTip(app.id));
    }
    updateButtons();
}

void IgnoreSettings::updateButtons()
{
    const bool editable = m_problem->isFileReadable();
    m_add->setEnabled(editable);
    // "−" needs both a readable file and a selection, while "+" needs only a readable file.
    m_remove->setEnabled(editable && !m_list->selectedItems().isEmpty());
}

void IgnoreSettings::addApps(const QList<IgnoreApp>& apps)
{
    const Shared<QList<IgnoreApp>> stored(ignoreAppsFileKey);
    QList<IgnoreApp> list = stored.get();
    for (const IgnoreApp& app : apps) {
        // Checked against the growing list, so a record repeated in `apps` is appended once.
        if (!list.contains(app)) {
            list.append(app);
        }
    }
    stored.set(list);
}

void IgnoreSettings::removeSelectedApps()
{
    QList<IgnoreApp> selected;
    // Row i stands for m_shown[i]. Both counts bound the loop so a row without a record is never
    // read.
    for (int row = 0; row < m_list->count() && row < m_shown.size(); ++row) {
        if (m_list->item(row)->isSelected()) {
            selected.append(m_shown.at(row));
        }
    }
    m_list->clearSelection();
    const Shared<QList<IgnoreApp>> stored(ignoreAppsFileKey);
    QList<IgnoreApp> kept = stored.get();
    // Removes every stored copy equal to a selected record, including repeats that show as one
    // row.
    kept.removeIf([&](const IgnoreApp& app) { return selected.contains(app); });
    stored.set(kept);
}

void IgnoreSettings::showAppPicker()
{
    // Only one picker is open at a time, and a second press brings it to the front.
    if (m_picker) {
        m_picker->raise();
        return;
    }
    m_picker = new IgnoreAppPicker(m_workspace, this);
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    // The choice is read on acceptance, while the dialog still exists. It deletes itself on close.
    connect(m_picker, &QDialog::accepted, this, [this] { addApps(m_picker->chosen()); });
    m_picker->open();
}
