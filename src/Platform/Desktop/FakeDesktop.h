#pragma once

#include "Platform/Desktop/Desktop.h"

#include <QHash>

// A desktop that starts nothing: it answers from what the test set up and records every request.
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
    QStringList askedForApplications() const { return m_askedForApplications; }

    bool openURL(const QUrl& url) override;
    QList<DesktopApplication> applicationsForFile(const QString& path) override;
    std::optional<DesktopApplication> defaultApplicationForURL(const QUrl& url) override;
    bool openFilesWithApplication(const QList<QUrl>& files, const DesktopApplication& application) override;
    bool revealInFileManager(const QStringList& paths) override;
    bool emailFilesOrText(const QList<QUrl>& files, const QString& text) override;
    // A plain square of a colour derived from the desktop id, so that tests can tell icons apart.
    QIcon applicationIcon(const DesktopApplication& application, int size) override;

private:
    QHash<QString, QList<DesktopApplication>> m_applications;
    QHash<QUrl, DesktopApplication> m_defaults;
    bool m_succeeds = true;
    QList<QUrl> m_openedURLs;
    QList<OpenedWith> m_openedWith;
    QList<QStringList> m_revealed;
    QList<Email> m_emails;
    QStringList m_askedForApplications;
};
