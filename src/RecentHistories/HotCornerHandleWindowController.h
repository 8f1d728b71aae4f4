#pragma once

#include "Settings/RecentHistoriesHotCornerPosition.h"
#include "SharedValues/ObservationToken.h"
#include "Widgets/NonActivatingPanel.h"

#include <QObject>
#include <QRect>

#include <memory>

// The hot corner's handle: a thin white outline against the middle of the chosen screen edge that marks
// where the parked recent-histories panel comes from. The pointer passes through it. X11 without a
// compositor has no see-through windows, so the window is shaped to the outline itself. Main thread only.
class HotCornerHandle final : public NonActivatingPanel {
    Q_OBJECT

public:
    explicit HotCornerHandle(QWidget* parent = nullptr);

    RecentHistoriesHotCornerPosition position() const { return m_position; }
    void setPosition(RecentHistoriesHotCornerPosition position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPainterPath outline() const;
    void updateShape();

    RecentHistoriesHotCornerPosition m_position = RecentHistoriesHotCornerPosition::Right;
};

// Shows and hides the handle on the edge the setting names, following a change of the edge while shown. The
// window is made by the first showHandle() and kept. Main thread only.
class HotCornerHandleWindowController final : public QObject {
    Q_OBJECT

public:
    explicit HotCornerHandleWindowController(QObject* parent = nullptr);
    ~HotCornerHandleWindowController() override;

    bool isWindowLoaded() const { return m_window != nullptr; }
    bool isVisible() const { return m_isVisible; }
    HotCornerHandle* window() const { return m_window.get(); }

    // Puts the handle on the edge of that screen (global coordinates) and shows it. Nothing at all without a
    // screen (an empty rectangle).
    void showHandle(const QRect& screen);
    void hideHandle();

private:
    std::unique_ptr<HotCornerHandle> m_window;
    ObservationToken m_positionObservation;
    QRect m_screen;
    bool m_isVisible = false;
};
