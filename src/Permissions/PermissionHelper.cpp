#include "Permissions/PermissionHelper.h"

#include "Platform/Keyboard/AccessibilityProbe.h"

PermissionHelper::PermissionHelper(AccessibilityProbe& probe, QObject* parent)
    : QObject(parent)
    , m_probe(probe)
    , m_enabled(probe.isTrusted())
{
    m_timer.setInterval(3000);
    connect(&m_timer, &QTimer::timeout, this, &PermissionHelper::recheck);
    if (!m_enabled.get()) {
        m_timer.start();
    }
}

void PermissionHelper::recheck()
{
    const bool trusted = m_probe.isTrusted();
    if (trusted) {
        m_timer.stop();
    }
    if (trusted != m_enabled.get()) {
        m_enabled.set(trusted);
    }
}
