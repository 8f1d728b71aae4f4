#include "Widgets/MenuPopup.h"

#include <QMenu>

bool hasVisibleItem(const QMenu& menu)
{
    const QList<QAction*> actions = menu.actions();
    return std::any_of(actions.begin(), actions.end(),
        [](const QAction* action) { return action->isVisible() && !action->isSeparator(); });
}

bool popUpMenu(QMenu& menu, const QPoint& globalPosition)
{
    // The items are final only once the menu emitted aboutToShow, which popup() does before it shows anything.
    menu.popup(globalPosition);
    if (hasVisibleItem(menu)) {
        return true;
    }
    menu.hide();
    return false;
}
