#include "RecentHistories/RecentHistoriesTitleBarMenu.h"

#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Widgets/HistorySortOrderMenu.h"

#include <QActionGroup>
#include <QMenu>

RecentHistoriesTitleBarMenu::RecentHistoriesTitleBarMenu(QObject* parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
{
    m_hotCorner = m_menu->addAction(tr("Hot Corner"));
    m_hotCorner->setCheckable(true);
    connect(m_hotCorner, &QAction::triggered, this, &RecentHistoriesTitleBarMenu::hotCornerToggled);

    QMenu* positions = m_menu->addMenu(tr("Position On Screen"));
    m_positionMenuAction = positions->menuAction();
    auto* positionGroup = new QActionGroup(positions);
    for (const RecentHistoriesHotCornerPosition position : allHotCornerPositions) {
        QAction* item = positions->addAction(title(position));
        item->setCheckable(true);
        positionGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, position] { emit hotCornerPositionChosen(position); });
        m_positions.append(item);
    }
    m_menu->addSeparator();

    QMenu* sortBy = m_menu->addMenu(tr("Sort By"));
    m_sortOrders = addSortOrderActions(*sortBy, [this](HistorySortOrder order) { emit sortOrderChosen(order); });

    QMenu* limits = m_menu->addMenu(tr("History Limit"));
    auto* limitGroup = new QActionGroup(limits);
    for (const RecentHistoriesLimit limit : allRecentHistoriesLimits) {
        QAction* item = limits->addAction(title(limit));
        item->setCheckable(true);
        limitGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, limit] { emit limitChosen(limit); });
        m_limits.append(item);
    }
    connect(m_menu.get(), &QMenu::aboutToShow, this, &RecentHistoriesTitleBarMenu::validate);
}

RecentHistoriesTitleBarMenu::~RecentHistoriesTitleBarMenu() = default;

QAction* RecentHistoriesTitleBarMenu::positionAction(RecentHistoriesHotCornerPosition position) const
{
    return m_positions.value(static_cast<int>(position));
}

QAction* RecentHistoriesTitleBarMenu::sortOrderAction(HistorySortOrder order) const
{
    return m_sortOrders.value(order == HistorySortOrder::DateCopied ? 0 : 1);
}

QAction* RecentHistoriesTitleBarMenu::limitAction(RecentHistoriesLimit limit) const
{
    return m_limits.value(static_cast<int>(limit) - static_cast<int>(RecentHistoriesLimit::Six));
}

void RecentHistoriesTitleBarMenu::validate()
{
    const bool enabled = Shared<bool>(recentHistoriesHotCornerEnabledKey).get();
    m_hotCorner->setChecked(enabled);
    m_positionMenuAction->setVisible(enabled);
    const auto position = Shared<RecentHistoriesHotCornerPosition>(recentHistoriesHotCornerPositionKey).get();
    for (const RecentHistoriesHotCornerPosition candidate : allHotCornerPositions) {
        positionAction(candidate)->setChecked(candidate == position);
    }
    const HistorySortOrder order = Shared<HistorySortOrder>(recentHistoriesSortOrderKey).get();
    for (QAction* item : std::as_const(m_sortOrders)) {
        checkSortOrderAction(*item, order);
    }
    const RecentHistoriesLimit limit = Shared<RecentHistoriesLimit>(recentHistoriesLimitKey).get();
    for (const RecentHistoriesLimit candidate : allRecentHistoriesLimits) {
        limitAction(candidate)->setChecked(candidate == limit);
    }
}
