#include "Permissions/PermissionHelper.h"

#include "Core/Logging.h"

PermissionHelper::PermissionHelper(AccessibilityProbe& probe, QObject* parent)
    : QObject(parent)
    , m_probe(probe)
    , m_report(probe.keyboardAccess())
    , m_last(m_report.get())
{
    m_timer.setInterval(recheckInterval);
    connect(&m_timer, &QTimer::timeout, this, &PermissionHelper::recheck);
    m_probe.setChangeHandler([this] { recheck(); });
    pollWhileMissing();
}

PermissionHelper::~PermissionHelper()
{
    m_probe.setChangeHandler({});
}

void PermissionHelper::recheck()
{
    const KeyboardAccessReport report = m_probe.keyboardAccess();
    if (report == m_last) {
        return;
    }
    qCInfo(lcKeyboard) << "Keyboard access is now" << (report.isComplete() ? "available" : "missing");
    m_last = report;
    pollWhileMissing();
    m_report.set(report);
}

void PermissionHelper::pollWhileMissing()
{
    if (m_last.isComplete()) {
        m_timer.stop();
    } else if (!m_timer.isActive()) {
        m_timer.start();
    }
}
