#include "MainWindow/History/HistoryContextMenu.h"

#include "Widgets/ActionValidation.h"
#include "Widgets/SymbolIcon.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr char contextItemProperty[] = "historyContextItem";
constexpr char submenuItemProperty[] = "historySubmenuItem";
constexpr char enabledAsMadeProperty[] = "historySubmenuItemEnabled";

} // namespace

std::unique_ptr<QMenu> makeHistoryContextMenu(const std::function<void(HistoryAction)>& perform)
{
    auto menu = std::make_unique<QMenu>();
    for (const HistoryAction action : allCases<HistoryAction>()) {
        if (action == HistoryAction::OpenSourceURL || action == HistoryAction::Delete) {
            menu->addSeparator();
        }
        QAction* item = menu->addAction(symbolIcon(historyActionSymbol(action)), historyActionTitle(action));
        setActionIdentifier(*item, rawValue(action));
        item->setProperty(contextItemProperty, true);
        QObject::connect(item, &QAction::triggered, menu.get(), [perform, action] { perform(action); });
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
