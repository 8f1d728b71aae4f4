#include "RecentHistories/HotCornerTracker.h"

#include <QCursor>

HotCornerTracker::HotCornerTracker(Region region, QObject* parent)
    : QObject(parent)
    , m_region(std::move(region))
    , m_pointer([] { return QCursor::pos(); })
{
    m_timer.setInterval(pollInterval);
    connect(&m_timer, &QTimer::timeout, this, &HotCornerTracker::poll);
}

void HotCornerTracker::start()
{
    if (!m_timer.isActive()) {
        m_inside = false;
        m_timer.start();
    }
}

void HotCornerTracker::stop()
{
    m_timer.stop();
}

void HotCornerTracker::poll()
{
    const bool inside = m_region(m_pointer());
    if (inside == m_inside) {
        return;
    }
    m_inside = inside;
    if (inside) {
        emit entered();
    } else {
        emit exited();
    }
}
