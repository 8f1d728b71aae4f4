#include "Platform/Desktop/FakeDesktop.h"

#include <QColor>
#include <QCoreApplication>
#include <QPixmap>
#include <QThread>

namespace {

bool onMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

} // namespace

void FakeDesktop::setApplicationsForFile(const QString& path, const QList<DesktopApplication>& applications)
{
    const std::lock_guard lock(m_mutex);
    m_applications.insert(path, applications);
}

void FakeDesktop::setDefaultApplicationForURL(const QUrl& url, const DesktopApplication& application)
{
    const std::lock_guard lock(m_mutex);
    m_defaults.insert(url, application);
}

QStringList FakeDesktop::askedForApplications() const
{
    const std::lock_guard lock(m_mutex);
    return m_askedForApplications;
}

int FakeDesktop::lookUpsOnMainThread() const
{
    const std::lock_guard lock(m_mutex);
    return m_lookUpsOnMainThread;
}

void FakeDesktop::holdLookUps()
{
    const std::lock_guard lock(m_mutex);
    m_held = true;
}

void FakeDesktop::releaseLookUps()
{
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_released.notify_all();
}

void FakeDesktop::lookingUp(std::unique_lock<std::mutex>& lock)
{
    if (onMainThread()) {
        ++m_lookUpsOnMainThread;
    } else {
        m_released.wait(lock, [this] { return !m_held; });
    }
}

void FakeDesktop::setSucceeds(bool succeeds)
{
    m_succeeds = succeeds;
}

bool FakeDesktop::openURL(const QUrl& url)
{
    m_openedURLs.append(url);
    return m_succeeds;
}

QList<DesktopApplication> FakeDesktop::applicationsForFile(const QString& path)
{
    std::unique_lock lock(m_mutex);
    lookingUp(lock);
    m_askedForApplications.append(path);
    return m_applications.value(path);
}

std::optional<DesktopApplication> FakeDesktop::defaultApplicationForURL(const QUrl& url)
{
    std::unique_lock lock(m_mutex);
    lookingUp(lock);
    if (m_defaults.contains(url)) {
        return m_defaults.value(url);
    }
    const QList<DesktopApplication> applications = m_applications.value(url.toLocalFile());
    if (url.isLocalFile() && !applications.isEmpty()) {
        return applications.first();
    }
    return std::nullopt;
}

bool FakeDesktop::openFilesWithApplication(const QList<QUrl>& files, const DesktopApplication& application)
{
    m_openedWith.append(OpenedWith{ files, application });
    return m_succeeds && !files.isEmpty();
}

bool FakeDesktop::revealInFileManager(const QStringList& paths)
{
    m_revealed.append(paths);
    return m_succeeds && !paths.isEmpty();
}

bool FakeDesktop::emailFilesOrText(const QList<QUrl>& files, const QString& text)
{
    m_emails.append(Email{ files, text });
    return m_succeeds && (!files.isEmpty() || !text.isEmpty());
}

QIcon FakeDesktop::applicationIcon(const DesktopApplication& application, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(QColor::fromHsv(int(qHash(application.desktopId) % 360), 200, 200));
    return QIcon(pixmap);
}
