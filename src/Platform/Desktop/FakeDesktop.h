#pragma once

#include "Platform/Desktop/Desktop.h"

#include <QHash>

#include <condition_variable>
#include <mutex>

// A desktop that starts nothing: it answers from what the test set up and records every request. Its look-ups
// of applications may run on any thread, as the real ones do; it counts those asked on the main thread, and can
// hold those asked elsewhere until the test lets them answer.
class FakeDesktop final : public Desktop {
public:
    struct OpenedWith {
        QList<QUrl> files;
        DesktopApplication application;
    };
    struct Email {
        QList<QUrl> files;
        QString text;
    };

    // The applications for a file, default first. A file URL's default application is the first of them
    // unless setDefaultApplicationForURL gave another.
    void setApplicationsForFile(const QString& path, const QList<DesktopApplication>& applications);
    void setDefaultApplicationForURL(const QUrl& url, const DesktopApplication& application);
    // What the requests that start something report; true until changed.
    void setSucceeds(bool succeeds);

    QList<QUrl> openedURLs() const { return m_openedURLs; }
    QList<OpenedWith> openedWithApplication() const { return m_openedWith; }
    QList<QStringList> revealed() const { return m_revealed; }
    QList<Email> emails() const { return m_emails; }
    QStringList askedForApplications() const;
    // The look-ups of applications (applicationsForFile, defaultApplicationForURL) asked on the main thread.
    int lookUpsOnMainThread() const;
    // While held, look-ups asked off the main thread wait before answering; those on the main thread never do.
    void holdLookUps();
    void releaseLookUps();

    bool openURL(const QUrl& url) override;
    QList<DesktopApplication> applicationsForFile(const QString& path) override;
    std::optional<DesktopApplication> defaultApplicationForURL(const QUrl& url) override;
    bool openFilesWithApplication(const QList<QUrl>& files, const DesktopApplication& application) override;
    bool revealInFileManager(const QStringList& paths) override;
    bool emailFilesOrText(const QList<QUrl>& files, const QString& text) override;
    // A plain square of a colour derived from the desktop id, so that tests can tell icons apart.
    QIcon applicationIcon(const DesktopApplication& application, int size) override;

private:
    // Counts a look-up, waiting first while they are held off the main thread.
    void lookingUp(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex; // guards the answers and what the look-ups record
    std::condition_variable m_released;
    bool m_held = false;
    int m_lookUpsOnMainThread = 0;
    QHash<QString, QList<DesktopApplication>> m_applications;
    QHash<QUrl, DesktopApplication> m_defaults;
    bool m_succeeds = true;
    QList<QUrl> m_openedURLs;
    QList<OpenedWith> m_openedWith;
    QList<QStringList> m_revealed;
    QList<Email> m_emails;
    QStringList m_askedForApplications;
};
