#pragma once

#include "RecentHistories/HotCornerTracker.h"
#include "Settings/RecentHistoriesHotCornerPosition.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class HotCornerHandleWindowController;
class QParallelAnimationGroup;
class QScreen;
class QWidget;

// The recent-histories panel's hot corner: with it on, the shown panel waits parked beyond an edge of its
// screen while a handle marks the middle of that edge; when the pointer reaches the edge the panel slides in
// there, and when the pointer leaves the panel it slides out again. Parked, the panel is unmapped (on X11
// a window beyond an edge may lie on the neighbouring screen, and without a compositor a transparent window
// still shows). All frames are computed by HotCornerGeometry on the panel's screen, origin included, and are
// computed again when that screen changes size. Main thread only.
class RecentHistoriesHotCorner final : public QObject {
    Q_OBJECT

public:
    using ScreenSource = std::function<QRect()>;
    using HeightSource = std::function<int()>;

    // How long a slide takes.
    static constexpr int slideDuration = 250; // milliseconds

    // `panelHeight` gives the panel's height for the rows it shows now. The panel must outlive this.
    RecentHistoriesHotCorner(QWidget& panel, HeightSource panelHeight, QObject* parent = nullptr);
    ~RecentHistoriesHotCorner() override;

    // The screen the panel belongs to; by default the one it was last shown on. Tests give a rectangle.
    void setScreen(QScreen* screen);
    void setScreenSource(ScreenSource source) { m_screenSource = std::move(source); }
    QRect screenGeometry() const;

    HotCornerHandleWindowController& handle();
    HotCornerTracker& tracker() { return m_tracker; }

    // Parked beyond the edge with the handle shown (isHotCornerHandleShown).
    bool isParked() const { return m_parked; }
    // Set by a change of the limit: the panel then stays in when the pointer leaves it, until the pointer
    // enters it again.
    bool isResized() const { return m_resized; }
    void setResized(bool resized) { m_resized = resized; }
    // True while the panel is being hidden to park it (not closed by the user).
    bool isParking() const { return m_parking; }

    // The panel against the middle of the edge, shown at full opacity; the handle hidden.
    void slideIn(bool animated);
    // The panel beyond the edge, hidden, with the handle shown.
    void slideOut(bool animated);
    void hideHandle();

    // The pointer entered the hot corner, or left it.
    void slideToShow();
    void slideToHide();

    // Follows the setting: `enabled` and `position` as stored, `panelVisible` whether the panel is shown.
    void apply(bool enabled, RecentHistoriesHotCornerPosition position, bool panelVisible);
    // Stops watching the pointer and hides the handle (the panel was hidden).
    void stop();
    // Places the panel and the handle again on the screen's new geometry (its size or place changed).
    void screenGeometryChanged();

    bool isEnabled() const { return m_enabled; }
    RecentHistoriesHotCornerPosition position() const { return m_position; }
    bool isAnimating() const;

signals:
    // A preview open beside the panel must close before it slides out.
    void willSlideOut();

private:
    QSize panelSize() const;
    void movePanel(const QRect& from, const QRect& to, qreal opacity, bool animated, bool hideAtEnd);
    bool pointerIsInside(const QPoint& pointer) const;

    QWidget& m_panel;
    HeightSource m_panelHeight;
    std::unique_ptr<HotCornerHandleWindowController> m_handle;
    HotCornerTracker m_tracker;
    QPointer<QScreen> m_screen;
    ScreenSource m_screenSource;
    QPointer<QParallelAnimationGroup> m_animation;
    RecentHistoriesHotCornerPosition m_position = RecentHistoriesHotCornerPosition::Right;
    bool m_enabled = false;
    bool m_parked = false;
    bool m_resized = false;
    bool m_parking = false;
};
