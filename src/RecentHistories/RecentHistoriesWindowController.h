#pragma once

#include "Database/DatabaseObservation.h"
#include "Settings/HistorySortOrder.h"
#include "Settings/RecentHistoriesHotCornerPosition.h"
#include "Settings/RecentHistoriesLimit.h"
#include "SharedValues/ObservationToken.h"
#include "Store/History/History.h"

#include <QObject>

#include <memory>
#include <optional>

class DatabaseWriter;
class Desktop;
class FrontApplicationPaster;
class HistoryPanelFrame;
class HistoryPanelList;
class FaviconFiles;
class HistoryRowDrag;
class Pasteboard;
class Persistence;
class RecentHistoriesHotCorner;
class RecentHistoriesTitleBarMenu;
class QWidget;
class Workspace;

// What the recent-histories panel works through; every reference must outlive the controller.
struct RecentHistoriesServices {
    // Null when the database could not be opened: the panel stays empty.
    std::shared_ptr<DatabaseWriter> database;
    const Persistence& persistence;
    // Where the favicons of link histories are kept.
    const FaviconFiles& favicons;
    Pasteboard& pasteboard;
    Workspace& workspace;
    Desktop& desktop;
    // The program's paster.
    FrontApplicationPaster& paster;
};

// The recent-histories panel, titled "Recents": the latest 6 to 12 histories (recentHistoriesLimit), newest
// first by date copied or created (recentHistoriesSortOrder), the first six numbered. A plain click pastes a
// row into the window the user is typing in and leaves the panel where it is. The panel floats where the user
// put it (at first, in the middle of the screen under the pointer), wholly on its screen as it grows with its rows,
// or, with the hot corner on, waits beyond a screen edge (RecentHistoriesHotCorner). It never takes
// the focus. Its window is made by the first showPanel() and kept; every showing lists the current rows.
// Main thread only.
class RecentHistoriesWindowController final : public QObject {
    Q_OBJECT

public:
    explicit RecentHistoriesWindowController(const RecentHistoriesServices& services, QObject* parent = nullptr);
    ~RecentHistoriesWindowController() override;

    bool isWindowLoaded() const { return m_panel != nullptr; }
    // True while the panel is shown (parked beyond its edge included); closing it by other means clears it.
    bool isVisible() const { return m_isVisible; }

    void showPanel();
    void hidePanel();
    // Hides a loaded, visible panel, shows it otherwise.
    void toggle();

    // The panel and its parts; null until the first showPanel().
    QWidget* window() const;
    HistoryPanelFrame* panel() const { return m_panel.get(); }
    HistoryPanelList* list() const { return m_list.get(); }
    RecentHistoriesHotCorner* hotCorner() const { return m_hotCorner.get(); }
    RecentHistoriesTitleBarMenu* titleBarMenu() const { return m_titleBarMenu.get(); }

    // The row of the last history shown; -1 when none is shown.
    int lastHistoryIndex() const { return m_lastHistoryIndex; }

    // Shows the newest fetched histories up to the limit and sizes the panel for them; nothing while the panel
    // is hidden or before the first rows arrived.
    void reloadRecentHistories();

    // The title-bar menu's actions.
    void toggleHotCorner();
    void changeHotCornerPosition(RecentHistoriesHotCornerPosition position);
    void changeLimit(RecentHistoriesLimit limit);
    void updateSortOrder(HistorySortOrder order);

private:
    void loadWindow();
    void observeHistories(HistorySortOrder order);
    void resizePanel(int rows);
    // The first place of a panel that floats, before it is first mapped.
    void placeFirstTime();
    int panelHeight() const;
    void panelHidden();

    RecentHistoriesServices m_services;
    std::unique_ptr<HistoryPanelFrame> m_panel;
    // Outlives the list, whose table asks it for the drag data.
    std::unique_ptr<HistoryRowDrag> m_drag;
    std::unique_ptr<HistoryPanelList> m_list;
    std::unique_ptr<RecentHistoriesHotCorner> m_hotCorner;
    std::unique_ptr<RecentHistoriesTitleBarMenu> m_titleBarMenu;
    DatabaseObservation m_histories;
    ObservationToken m_sortObservation;
    ObservationToken m_limitObservation;
    ObservationToken m_hotCornerObservation;
    std::optional<HistorySortOrder> m_sortOrder;
    QList<History> m_fetched;
    bool m_loaded = false;
    bool m_isVisible = false;
    bool m_hotCornerWasEnabled = false;
    int m_shownRows = 0;
    int m_lastHistoryIndex = -1;
};
