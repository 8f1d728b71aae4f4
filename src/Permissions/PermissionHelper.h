#pragma once

#include "SharedValues/ObservedValue.h"

#include <QObject>
#include <QTimer>

class AccessibilityProbe;

// Whether the program may watch keys and send synthetic ones (on X11: the display offers the
// extensions for it). Read inside an observation it re-runs the observation when the answer changes;
// while the answer is no, it is asked again every 3 seconds.
class PermissionHelper final : public QObject {
    Q_OBJECT

public:
    explicit PermissionHelper(AccessibilityProbe& probe, QObject* parent = nullptr);

    bool isAccesibilityEnabled() const { return m_enabled.get(); }

    // Asks again at once (the timer does this every 3 seconds until the answer is yes).
    void recheck();

private:
    AccessibilityProbe& m_probe;
    ObservedValue<bool> m_enabled;
    QTimer m_timer;
};
