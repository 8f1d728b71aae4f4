/*
 * Builds the history list's context menu and tags items with dynamic Qt properties, so that
 * validation can tell context items and attached submenu items apart from other items carrying the
 * same action identifiers.
 */
#include "MainWindow/History/HistoryContextMenu.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr char contextItemProperty[] = "historyContextItem";
constexpr char submenuItemProperty[] = "historySubmenuItem";
constexpr char enabledAsMadeProperty[] = "historySubmenuItemEnabled";

} // namespace

std::unique_ptr<QMenu> makeHistoryContextMenu(const std::function<void(HistoryVerb)>& perform)
{
    auto menu = std::make_unique<QMenu>();
    // The chosen verb reaches `perform` only while offersHistoryVerb accepts it; otherwise
    // choosing the item does nothing.
    const QList<QAction*> items = addHistoryVerbItems(*menu, historyContextMenuItems(), [perform](HistoryVerb verb) {
        if (offersHistoryVerb(verb)) {
            perform(verb);
        }
    });
    for (QAction* item : items) {
        item->setProperty(contextItemProperty, true);
    }
    return menu;
}

bool isHistoryContextItem(const QAction& action)
{
    return action.property(contextItemProperty).toBool();
}

void markAsSubmenuItems(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        action->setProperty(submenuItemProperty, true);
        // The enabled state at marking time is stored, so submenuItemEnabled keeps answering with
        // it whatever is set later.
        action->setProperty(enabledAsMadeProperty, action->isEnabled());
    }
}

bool isSubmenuItem(const QAction& action)
{
    return action.property(submenuItemProperty).toBool();
}

bool submenuItemEnabled(const QAction& action)
{
    return action.property(enabledAsMadeProperty).toBool();
}
