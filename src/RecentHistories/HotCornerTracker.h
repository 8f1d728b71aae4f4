#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <chrono>
#include <functional>

// Watches where the pointer is for the hot corner. X11 tells a program about the pointer only over its own
// windows, and the parked panel has none on screen, so the tracker asks the display for the pointer's place
// ten times a second: one small round trip, and only while it runs (the panel shown with the hot corner on).
// Each time the pointer crosses into the region it reports entered(), each time it leaves exited(). Main
// thread only.
class HotCornerTracker final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds pollInterval{ 100 };

    using PointerSource = std::function<QPoint()>;
    // Whether a pointer position lies in the region watched now.
    using Region = std::function<bool(const QPoint& pointer)>;

    explicit HotCornerTracker(Region region, QObject* parent = nullptr);

    // Where the pointer is; QCursor::pos() unless a test sets another source.
    void setPointerSource(PointerSource source) { m_pointer = std::move(source); }

    // Starts watching, the pointer counting as outside until the first look; stop() ends it.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    bool isInside() const { return m_inside; }

    // One look at the pointer (what the timer does).
    void poll();

signals:
    void entered();
    void exited();

private:
    Region m_region;
    PointerSource m_pointer;
    QTimer m_timer;
    bool m_inside = false;
};
