#pragma once

#include "Platform/Desktop/Desktop.h"
#include "Platform/Desktop/MimeAssociations.h"

#include <QObject>

#include <functional>
#include <memory>

class DesktopEntryIndex;

// The desktop of an XDG system: links and files open through QDesktopServices, applications come from
// the MIME associations of the XDG folders, files are revealed over D-Bus (org.freedesktop.FileManager1)
// and mailed with xdg-email.
class XdgDesktop final : public QObject, public Desktop {
    Q_OBJECT

public:
    // The two ways out of the process. Tests replace them to record what would have been started.
    struct Launcher {
        std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
        std::function<bool(const QUrl& url)> openUrl;
    };

    // The applications come from the desktop entries of the index, which the workspace may share.
    explicit XdgDesktop(
        std::shared_ptr<DesktopEntryIndex> entries, Launcher launcher = systemLauncher(), QObject* parent = nullptr);
    // With an index of its own.
    explicit XdgDesktop(Launcher launcher, QObject* parent = nullptr);

    // Starts programs with QProcess and opens URLs with QDesktopServices.
    static Launcher systemLauncher();

    bool openURL(const QUrl& url) override;
    QList<DesktopApplication> applicationsForFile(const QString& path) override;
    std::optional<DesktopApplication> defaultApplicationForURL(const QUrl& url) override;
    bool openFilesWithApplication(const QList<QUrl>& files, const DesktopApplication& application) override;
    bool revealInFileManager(const QStringList& paths) override;
    bool emailFilesOrText(const QList<QUrl>& files, const QString& text) override;
    QIcon applicationIcon(const DesktopApplication& application, int size) override;

    // The MIME type of the file and its parents, most specific first. The type is read from the first
    // bytes of a regular file, and from the name alone for anything else (a missing file, a pipe).
    static QStringList mimeTypesForFile(const QString& path);

private:
    bool openParentFolder(const QString& path);

    Launcher m_launcher;
    MimeAssociations m_associations;
};
