#include "Platform/Workspace/FakeWorkspace.h"

#include "Platform/Workspace/ApplicationIcon.h"

#include <algorithm>

void FakeWorkspace::setFrontmostApplication(const std::optional<RunningApplication>& application)
{
    m_frontmost = application;
}

void FakeWorkspace::setRunningApplications(const QList<RunningApplication>& applications)
{
    m_running = applications;
}

void FakeWorkspace::addDesktopEntry(const DesktopEntry& entry)
{
    m_entries.insert(entry.id, entry);
}

void FakeWorkspace::setIcon(const QString& bundleIdentifier, const QIcon& icon)
{
    m_icons.insert(bundleIdentifier, icon);
}

QIcon FakeWorkspace::iconOf(const QString& bundleIdentifier) const
{
    const auto icon = m_icons.constFind(bundleIdentifier);
    if (icon != m_icons.constEnd()) {
        return *icon;
    }
    const auto entry = m_entries.constFind(bundleIdentifier);
    return entry != m_entries.constEnd() ? ApplicationIcon::fromIconName(entry->icon) : QIcon();
}

std::optional<RunningApplication> FakeWorkspace::frontmostApplication()
{
    m_calls.append(QStringLiteral("frontmostApplication"));
    return m_frontmost;
}

QList<RunningApplication> FakeWorkspace::runningApplications()
{
    m_calls.append(QStringLiteral("runningApplications"));
    return m_running;
}

void FakeWorkspace::setApplicationOfProcess(qint64 pid, const RunningApplication& application)
{
    m_processes.insert(pid, application);
}

std::optional<RunningApplication> FakeWorkspace::applicationOfProcess(qint64 pid)
{
    m_calls.append(QStringLiteral("applicationOfProcess %1").arg(pid));
    for (const RunningApplication& application : std::as_const(m_running)) {
        if (application.pid == pid) {
            return application;
        }
    }
    const auto process = m_processes.constFind(pid);
    return process != m_processes.constEnd() ? std::optional(*process) : std::nullopt;
}

QList<DesktopEntry> FakeWorkspace::installedApplications()
{
    m_calls.append(QStringLiteral("installedApplications"));
    QList<DesktopEntry> entries;
    for (const DesktopEntry& entry : std::as_const(m_entries)) {
        if (!entry.noDisplay) {
            entries.append(entry);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const DesktopEntry& a, const DesktopEntry& b) { return a.id < b.id; });
    return entries;
}

std::optional<QString> FakeWorkspace::applicationDesktopFile(const QString& bundleIdentifier)
{
    m_calls.append(QStringLiteral("applicationDesktopFile ") + bundleIdentifier);
    const auto entry = m_entries.constFind(bundleIdentifier);
    return entry != m_entries.constEnd() ? std::optional<QString>(entry->path) : std::nullopt;
}

std::optional<QString> FakeWorkspace::applicationName(const QString& bundleIdentifier)
{
    m_calls.append(QStringLiteral("applicationName ") + bundleIdentifier);
    const auto entry = m_entries.constFind(bundleIdentifier);
    return entry != m_entries.constEnd() ? std::optional<QString>(entry->localizedName()) : std::nullopt;
}

QIcon FakeWorkspace::applicationIcon(const QString& bundleIdentifier)
{
    m_calls.append(QStringLiteral("applicationIcon ") + bundleIdentifier);
    return iconOf(bundleIdentifier);
}

std::optional<QByteArray> FakeWorkspace::iconPNGData(const QString& bundleIdentifier)
{
    m_calls.append(QStringLiteral("iconPNGData ") + bundleIdentifier);
    return ApplicationIcon::pngData(iconOf(bundleIdentifier));
}

std::optional<QByteArray> FakeWorkspace::iconPNGData(const RunningApplication& application)
{
    m_calls.append(QStringLiteral("iconPNGData ") + application.bundleIdentifier);
    const QIcon icon = ApplicationIcon::fromIconName(application.iconName);
    return ApplicationIcon::pngData(icon.isNull() ? iconOf(application.bundleIdentifier) : icon);
}

void FakeWorkspace::setActiveWindow(std::optional<WindowID> window)
{
    const bool changed = window != m_activeWindow;
    m_activeWindow = window;
    if (changed) {
        reportActiveWindow(window);
    }
}

void FakeWorkspace::setActivatesOnRequest(bool activates)
{
    m_activatesOnRequest = activates;
}

void FakeWorkspace::setWindowGone(WindowID window)
{
    m_goneWindows.append(window);
}

std::optional<WindowID> FakeWorkspace::activeWindow()
{
    m_calls.append(QStringLiteral("activeWindow"));
    return m_activeWindow;
}

bool FakeWorkspace::activateWindow(WindowID window)
{
    m_calls.append(QStringLiteral("activateWindow %1").arg(window));
    if (window == 0 || m_goneWindows.contains(window)) {
        return false;
    }
    m_activationRequests.append(window);
    if (m_activatesOnRequest) {
        setActiveWindow(window);
    }
    return true;
}

bool FakeWorkspace::isActiveWindow(WindowID window)
{
    m_calls.append(QStringLiteral("isActiveWindow %1").arg(window));
    return window != 0 && m_activeWindow == window;
}
