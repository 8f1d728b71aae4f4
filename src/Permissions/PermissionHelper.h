#pragma once

#include "Platform/Keyboard/AccessibilityProbe.h"
#include "SharedValues/ObservedValue.h"

#include <QObject>
#include <QTimer>

#include <chrono>

// Whether the program may watch keys and send synthetic ones: on X11, whether the display offers the
// extensions for it. Read inside an observation, it re-runs the observation when the answer changes.
// The display is asked again every 3 seconds for as long as the program runs, so the answer follows
// the display both ways (a display that loses an extension turns it false again). Main thread only.
class PermissionHelper final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds recheckInterval{ 3000 };

    explicit PermissionHelper(AccessibilityProbe& probe, QObject* parent = nullptr);

    bool isAccesibilityEnabled() const { return m_report.get().isComplete(); }
    // What the display offers, for explaining what it lacks.
    KeyboardAccessReport keyboardAccess() const { return m_report.get(); }

    // Asks again at once; observers re-run only when the answer changed.
    void recheck();

private:
    AccessibilityProbe& m_probe;
    ObservedValue<KeyboardAccessReport> m_report;
    KeyboardAccessReport m_last;
    QTimer m_timer;
};
