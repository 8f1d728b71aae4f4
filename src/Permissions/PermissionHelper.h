#pragma once

#include "Platform/Keyboard/AccessibilityProbe.h"
#include "SharedValues/ObservedValue.h"

#include <QObject>
#include <QTimer>

#include <chrono>

// Whether the program may watch keys and send synthetic ones: on X11, whether the display offers the
// extensions for it. Read inside an observation, it re-runs the observation when the answer changes.
// While access is missing the display is asked again every 3 seconds. While it is there nothing is
// polled: the probe tells when its display went away, and the helper asks again then, so the answer
// still follows the display both ways (a replaced display that lacks an extension turns it false) at
// no cost to the idle program. Main thread only.
class PermissionHelper final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds recheckInterval{ 3000 };

    explicit PermissionHelper(AccessibilityProbe& probe, QObject* parent = nullptr);
    ~PermissionHelper() override;

    bool isAccesibilityEnabled() const { return m_report.get().isComplete(); }
    // What the display offers, for explaining what it lacks.
    KeyboardAccessReport keyboardAccess() const { return m_report.get(); }

    // Asks again at once; observers re-run only when the answer changed.
    void recheck();

    // Whether the display is asked again on the interval: only while access is missing.
    bool isPolling() const { return m_timer.isActive(); }

private:
    void pollWhileMissing();

    AccessibilityProbe& m_probe;
    ObservedValue<KeyboardAccessReport> m_report;
    KeyboardAccessReport m_last;
    QTimer m_timer;
};
