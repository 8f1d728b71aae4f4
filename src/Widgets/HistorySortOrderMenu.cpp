#include "Widgets/HistorySortOrderMenu.h"

#include "Widgets/ActionValidation.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

QDateTime sortDate(const History& history, HistorySortOrder order)
{
    return order == HistorySortOrder::DateCopied ? history.copiedAt : history.createdAt;
}

QDateTime sortDate(const Snippet& snippet, HistorySortOrder order)
{
    return order == HistorySortOrder::DateCopied ? snippet.lastUsedAt : snippet.createdAt;
}

QList<QAction*> addSortOrderActions(QMenu& menu, std::function<void(HistorySortOrder)> choose)
{
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    QList<QAction*> actions;
    for (const HistorySortOrder order : allCases<HistorySortOrder>()) {
        const char* title = order == HistorySortOrder::DateCopied
            ? QT_TRANSLATE_NOOP("HistorySortOrder", "Date Copied")
            : QT_TRANSLATE_NOOP("HistorySortOrder", "Date Created");
        QAction* action = menu.addAction(QCoreApplication::translate("HistorySortOrder", title));
        setActionIdentifier(*action, rawValue(order));
        action->setCheckable(true);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, &menu, [choose, order] { choose(order); });
        actions.append(action);
    }
    return actions;
}

std::optional<HistorySortOrder> sortOrderOfAction(const QAction& action)
{
    return fromRawValue<HistorySortOrder>(actionIdentifier(action));
}

void checkSortOrderAction(QAction& action, HistorySortOrder current)
{
    if (const auto order = sortOrderOfAction(action)) {
        action.setChecked(*order == current);
    }
}
