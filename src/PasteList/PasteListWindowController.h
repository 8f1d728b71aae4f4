#pragma once

#include "PasteList/PasteListContents.h"
#include "PasteList/PasteListHeldInput.h"
#include "PasteList/PasteListServices.h"
#include "Settings/HistorySortOrder.h"
#include "Settings/PasteListFilterType.h"
#include "SharedValues/ObservationToken.h"
#include "Widgets/MouseSelectionDelegate.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <memory>
#include <optional>

class PasteItemDelegate;
class PasteListActions;
class PasteListKeyboard;
class PasteListNewestContents;
class PasteListPanel;
class PasteListPasting;
class PasteListPreview;
class QKeyEvent;
class QMenu;
class QWidget;

// The floating paste list: the latest 500 histories and 100 snippets in one list, newest first, the first
// ten numbered, with a search field and a filter. It is summoned over the window the user is typing in, driven
// from the keyboard, and pastes the chosen row back into that window.
//
// Its panel is made by the first showPanel() and then only hidden and shown. isPasteListVisible is the
// requested visibility: once the panel exists, every write of it shows (true) or hides (false) the panel, and
// showing leaves it true, so the next toggle hides the panel. The rows without a search are kept current from the
// panel's first showing on, hidden or not (PasteListNewestContents), so that an opening shows at once every copy
// recorded before it; a search is read on a worker when it is committed (0.3 s after the last keystroke) and again
// when the histories change while it is shown. A change of the filter or the sort order shows its rows, and
// histories that change while the panel shows come into it; a refresh that only brings new data keeps the selected
// record selected. A copy made just before the opening that the recorder has not taken yet (UntakenCopies) is taken
// at once and counts as such a read: the list starts with it. While the rows shown wait for a read, keys and clicks
// that act on them wait for it too (PasteListHeldInput). Losing the focus to another window hides the panel. Main
// thread only.
class PasteListWindowController final : public QObject, private MouseSelectionDelegate {
    Q_OBJECT

public:
    static constexpr int searchDelayMilliseconds = 300;
    // Near the pointer, the panel's top edge is this far above it.
    static constexpr int pointerOffset = 70;

    explicit PasteListWindowController(PasteListServices services, QObject* parent = nullptr);
    ~PasteListWindowController() override;

    bool isWindowLoaded() const { return m_panel != nullptr; }
    // The requested visibility (isPasteListVisible).
    bool isVisible() const;

    // Makes the panel on first use; shows the list with no search, selects its first row, places the panel
    // (where it last was, or near the pointer, as the setting says), shows it active and gives the list the
    // keyboard.
    void showPanel();
    // Hides the panel and empties the search.
    void hidePanel();
    // The shortcut's, the tray's and the command's toggle: shows a panel never shown, otherwise flips
    // isPasteListVisible.
    void toggle();

    QWidget* window() const; // null until the first showPanel()

    // The filter and sort order, as the filter button's menu and Ctrl+Tab change them.
    void switchFilterType();
    void changeFilterType(PasteListFilterType filter);
    void updateSortOrder(HistorySortOrder order);

    // Where the panel opens near the pointer: centred on it horizontally, its top 70 pixels above it, and moved
    // as little as needed to lie wholly inside the screen's available area.
    static QPoint originNearPointer(const QSize& panelSize, const QPoint& pointer, const QRect& screenArea);
    // A screen's whole area and the part windows may take.
    struct ScreenArea {
        QRect geometry;
        QRect available;
    };
    // Where the panel opens at its last place: there when its middle lies on one of the screens; moved as little
    // as needed into the available area of the screen that holds most of it when it only overlaps them; none when
    // it lies off every screen (the screen it was on is gone), and the panel is then centred.
    static std::optional<QPoint> originAtLastPlace(
        const QSize& panelSize, const QPoint& lastOrigin, const QList<ScreenArea>& screens);

    // The parts, for tests and the benchmark; null until the panel exists.
    PasteListPanel* panel() const { return m_panel.get(); }
    PasteListModel* model() const { return m_model.get(); }
    PasteListActions* actions() const { return m_actions.get(); }
    PasteListPasting* pasting() const { return m_pasting.get(); }
    PasteListPreview* preview() const { return m_preview.get(); }
    QMenu* filterMenu() const { return m_filterMenu.get(); }
    const PasteListState& state() const { return m_state; }
    // Whether the shown panel waits for rows a read brings: a search's, a copy's that the recorder has not taken yet,
    // or, without a search, a write's not yet come in.
    bool isReading() const;
    // Whether the rows without a search hold every write committed so far, the panel shown or not.
    bool holdsEveryWrite() const;

private:
    struct Listing {
        QString query;
        PasteListFilterType filter;
        HistorySortOrder order;
        bool operator==(const Listing&) const = default;
    };
    enum class Selection { FirstRow, KeepRecord };

    // MouseSelectionDelegate
    void mouseSelectionTableViewDidClickRow(MouseSelectionTableView& table, int row) override;
    bool mouseSelectionTableViewShouldSelectRow(MouseSelectionTableView& table) override;

    void loadWindow();
    void makeParts();
    void makeFilterMenu();
    void startObservations();
    void refresh(const Listing& listing, Selection selection);
    void showNewest(bool opening);
    void newestArrived(bool histories);
    void show(const PasteListContents& contents, HistorySortOrder order);
    // Whether the key was held for the rows to come (see PasteListHeldInput).
    bool holdsKey(const QKeyEvent& event, bool actsOnRows);
    void releaseHeldInput();
    bool hasUntakenCopy() const;
    void copyTaken();
    void restoreSelection(int count, Selection selection, int previousRow);
    void place();
    // The panel's last place, kept in the settings across restarts (pasteListOriginKey); none before it was first
    // hidden, or when what is kept does not read as a place.
    static std::optional<QPoint> savedOrigin();
    static void saveOrigin(const QPoint& origin);
    void close(PanelClosing closing);
    void panelDeactivated();
    WindowID panelWindow() const;
    void commitSearch();
    void clearSearch();

    // The panel lost the focus to a grab (a move) while the window manager kept it active.
    bool m_keptThroughGrab = false;
    PasteListServices m_services;
    std::shared_ptr<DatabaseWriter> m_database;
    PasteListState m_state;
    // The model and the delegate outlive the panel's list, which uses them until it is gone.
    std::unique_ptr<PasteListModel> m_model;
    std::unique_ptr<PasteItemDelegate> m_delegate;
    std::unique_ptr<PasteListPanel> m_panel;
    std::unique_ptr<PasteListContext> m_context;
    std::unique_ptr<PasteListPasting> m_pasting;
    std::unique_ptr<PasteListActions> m_actions;
    std::unique_ptr<PasteListPreview> m_preview;
    std::unique_ptr<PasteListKeyboard> m_keys;
    std::unique_ptr<QMenu> m_filterMenu;
    QTimer m_searchCommit;
    std::unique_ptr<PasteListNewestContents> m_newest;
    PasteListHeldInput m_heldInput;
    ObservationToken m_filterObservation;
    ObservationToken m_refreshObservation;
    ObservationToken m_visibilityObservation;
    std::optional<Listing> m_listed;
    // Numbers the searches read: only the last one's rows are shown.
    quint64 m_refreshRequest = 0;
    quint64 m_shownRequest = 0;
    // The next rows shown start with the first selected: a refresh that asked for that may have been replaced.
    bool m_startsAtTop = false;
    // The rows without a search were shown while a write's read was on its way, which replaces them.
    bool m_awaitsNewest = false;
    QPoint m_pointerAtShow;
    bool m_pointerMoved = false;
    bool m_isWindowShown = false;
    bool m_showing = false;
    PanelClosing m_closing = PanelClosing::ReturnFocus;
};
