#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QItemSelectionModel;
class QMenu;

// Keeps a window's actions as its validator says: the items of its menus each time a menu is about to show,
// and its other actions (toolbar buttons, key shortcuts) now and each time the selection changes. The
// validator answers whether an action is enabled and may also hide, check, retitle or re-icon it or give it a
// submenu; it tells actions apart by their identifier (actionIdentifier). Separators are left alone (a
// QMenu collapses the ones that hidden items leave next to each other). Main thread only.
//
// A hidden action's shortcut does not fire: a window whose context menu hides items that also have keys gives
// the keys actions of their own.
class ActionValidation final : public QObject {
    Q_OBJECT

public:
    using Validator = std::function<bool(QAction& action)>;

    explicit ActionValidation(Validator validator, QObject* parent = nullptr);

    // Validates the menu's items each time it is about to show, and those of its submenus when they show.
    void watchMenu(QMenu* menu);

    // Actions validated by validate(): added ones are validated at once.
    void addActions(const QList<QAction*>& actions);

    // Runs validate() after every change of the selection.
    void watchSelection(QItemSelectionModel* selection);

    // Validates the added actions now; call it when something else they depend on changes.
    void validate();

    // Validates one menu's items now (what showing it does).
    void validateMenu(QMenu& menu);

private:
    void validateAction(QAction& action);

    Validator m_validator;
    QList<QPointer<QAction>> m_actions;
    QList<QPointer<QMenu>> m_menus;
};

// The identifier of an action, the raw value of the action it performs ("paste", "deleteFromPasteList"), kept as
// its objectName.
QString actionIdentifier(const QAction& action);
void setActionIdentifier(QAction& action, const QString& identifier);
