#pragma once

#include "Settings/HistorySortOrder.h"
#include "Settings/RecentHistoriesHotCornerPosition.h"
#include "Settings/RecentHistoriesLimit.h"

#include <QObject>

#include <memory>

class QAction;
class QMenu;

// The recent-histories panel's title-bar menu (a secondary click on the title bar): "Hot Corner", its
// "Position On Screen" (shown while the hot corner is on), "Sort By" and "History Limit". The items show the
// stored settings each time the menu opens; choosing one asks for the change through the signals. Main thread
// only.
class RecentHistoriesTitleBarMenu final : public QObject {
    Q_OBJECT

public:
    explicit RecentHistoriesTitleBarMenu(QObject* parent = nullptr);
    ~RecentHistoriesTitleBarMenu() override;

    QMenu& menu() { return *m_menu; }

    // Checks and shows the items after the settings.
    void validate();

    QAction* hotCornerAction() const { return m_hotCorner; }
    QAction* positionMenuAction() const { return m_positionMenuAction; }
    QAction* positionAction(RecentHistoriesHotCornerPosition position) const;
    QAction* sortOrderAction(HistorySortOrder order) const;
    QAction* limitAction(RecentHistoriesLimit limit) const;

signals:
    void hotCornerToggled();
    void hotCornerPositionChosen(RecentHistoriesHotCornerPosition position);
    void sortOrderChosen(HistorySortOrder order);
    void limitChosen(RecentHistoriesLimit limit);

private:
    std::unique_ptr<QMenu> m_menu;
    QAction* m_hotCorner;
    QAction* m_positionMenuAction;
    QList<QAction*> m_positions;
    QList<QAction*> m_sortOrders;
    QList<QAction*> m_limits;
};
