#include "Platform/Workspace/FakeWorkspace.h"

#include "Platform/Workspace/ApplicationIcon.h"

#include <QThread>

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

ApplicationIcon::PNGDrawing FakeWorkspace::iconPNGDrawing(const RunningApplication& application)
{
    m_calls.append(QStringLiteral("iconPNGDrawing ") + application.bundleIdentifier);
    // An icon the test set is drawn into an image here, as a QIcon belongs to the main thread; the icons the
    // application and its entry name are found and drawn by the drawing, as the workspace's are.
    const auto set = m_icons.constFind(application.bundleIdentifier);
    const QImage image = set != m_icons.constEnd() ? set->pixmap(QSize(128, 128), 1.0).toImage() : QImage();
    const auto entry = m_entries.constFind(application.bundleIdentifier);
    const QString entryIcon = entry != m_entries.constEnd() ? entry->icon : QString();
    return [threads = m_drawingThreads, iconName = application.iconName, image, entryIcon,
               lookup = IconLookup::current()] {
        {
            const std::lock_guard lock(threads->mutex);
            threads->threads.append(QThread::currentThread());
        }
        if (std::optional<QByteArray> own = ApplicationIcon::pngData(QStringList{ iconName }, lookup)) {
            return own;
        }
        return image.isNull() ? ApplicationIcon::pngData(QStringList{ entryIcon }, lookup)
                              : ApplicationIcon::pngData(image);
    };
}

QList<QThread*> FakeWorkspace::iconDrawingThreads() const
{
    const std::lock_guard lock(m_drawingThreads->mutex);
    return m_drawingThreads->threads;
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
