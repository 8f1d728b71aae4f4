#include "Platform/Desktop/FakeDesktop.h"

#include <QColor>
#include <QPixmap>

void FakeDesktop::setApplicationsForFile(const QString& path, const QList<DesktopApplication>& applications)
{
    m_applications.insert(path, applications);
}

void FakeDesktop::setDefaultApplicationForURL(const QUrl& url, const DesktopApplication& application)
{
    m_defaults.insert(url, application);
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
    m_askedForApplications.append(path);
    return m_applications.value(path);
}

std::optional<DesktopApplication> FakeDesktop::defaultApplicationForURL(const QUrl& url)
{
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
