#include "PasteboardMonitor/UntakenCopies.h"

#include "PasteboardMonitor/PasteboardMonitor.h"

#include <algorithm>
#include <utility>

void UntakenCopies::watch(PasteboardMonitor& monitor)
{
    m_monitors.removeAll(nullptr);
    if (m_monitors.contains(&monitor)) {
        return;
    }
    m_monitors.append(&monitor);
    connect(&monitor, &PasteboardMonitor::copyTaken, this, &UntakenCopies::monitorTookCopy);
    // A monitor going away takes nothing more: what waited for it may go on.
    connect(&monitor, &QObject::destroyed, this, &UntakenCopies::monitorTookCopy, Qt::QueuedConnection);
}

bool UntakenCopies::any() const
{
    return std::any_of(m_monitors.begin(), m_monitors.end(),
        [](const QPointer<PasteboardMonitor>& monitor) { return monitor && monitor->hasUntakenCopy(); });
}

void UntakenCopies::takeNow()
{
    // A monitor that finds nothing to capture (an ignored program's copy) is done at once and says so: the list
    // is copied first.
    const QList<QPointer<PasteboardMonitor>> monitors = m_monitors;
    for (const QPointer<PasteboardMonitor>& monitor : monitors) {
        if (monitor && monitor->hasUntakenCopy()) {
            monitor->takeNow();
        }
    }
}

void UntakenCopies::whenTaken(const QObject* context, std::function<void()> work)
{
    if (m_waiting.isEmpty() && !any()) {
        work();
        return;
    }
    m_waiting.append({ context, std::move(work) });
    takeNow();
    monitorTookCopy(); // none may be left: an ignored program's copy is taken without a capture
}

void UntakenCopies::monitorTookCopy()
{
    if (any()) {
        return;
    }
    while (!m_waiting.isEmpty()) {
        const Waiting waiting = m_waiting.takeFirst();
        if (waiting.context) {
            waiting.work();
        }
        if (any()) {
            // The work itself (or what it let run) left a copy untaken: the rest waits for it.
            takeNow();
            return;
        }
    }
    emit taken();
}

void whenCopiesTaken(UntakenCopies* copies, const QObject* context, std::function<void()> work)
{
    if (copies) {
        copies->whenTaken(context, std::move(work));
    } else {
        work();
    }
}
