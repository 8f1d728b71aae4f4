#include "Widgets/ActionValidation.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>

ActionValidation::ActionValidation(Validator validator, QObject* parent)
    : QObject(parent)
    , m_validator(std::move(validator))
{
}

void ActionValidation::watchMenu(QMenu* menu)
{
    if (!menu || m_menus.contains(menu)) {
        return;
    }
    m_menus.append(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(*menu); });
}

void ActionValidation::addActions(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        if (action && !m_actions.contains(action)) {
            m_actions.append(action);
            validateAction(*action);
        }
    }
}

void ActionValidation::watchSelection(QItemSelectionModel* selection)
{
    if (selection) {
        connect(selection, &QItemSelectionModel::selectionChanged, this, &ActionValidation::validate);
        connect(selection, &QItemSelectionModel::modelChanged, this, &ActionValidation::validate);
    }
}

void ActionValidation::validate()
{
    m_actions.removeAll(nullptr);
    for (const QPointer<QAction>& action : std::as_const(m_actions)) {
        validateAction(*action);
    }
}

void ActionValidation::validateMenu(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            continue;
        }
        validateAction(*action);
        // A submenu the validator gave is validated when it shows, like the menu itself.
        watchMenu(action->menu());
    }
}

void ActionValidation::validateAction(QAction& action)
{
    action.setEnabled(m_validator(action));
}

QString actionIdentifier(const QAction& action)
{
    return action.objectName();
}

void setActionIdentifier(QAction& action, const QString& identifier)
{
    action.setObjectName(identifier);
}
