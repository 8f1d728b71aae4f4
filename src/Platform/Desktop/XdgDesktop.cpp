#include "Platform/Desktop/XdgDesktop.h"
#include "Core/Logging.h"

#include "Extensions/RegularFile.h"
#include "Platform/Desktop/DesktopExecLine.h"
#include "Platform/DesktopEntries/DesktopEntryIndex.h"
#include "Platform/Workspace/ApplicationIcon.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QProcess>

namespace {

// Enough for every magic rule of the shared MIME database.
constexpr qint64 sniffedBytes = 16 * 1024;

bool isOpenableScheme(const QUrl& url)
{
    static const QStringList schemes{ QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
        QStringLiteral("file") };
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

} // namespace

XdgDesktop::XdgDesktop(std::shared_ptr<DesktopEntryIndex> entries, Launcher launcher, QObject* parent)
    : QObject(parent)
    , m_launcher(std::move(launcher))
    , m_associations(std::move(entries))
{
}

XdgDesktop::XdgDesktop(Launcher launcher, QObject* parent)
    : XdgDesktop(std::make_shared<DesktopEntryIndex>(), std::move(launcher), parent)
{
}

XdgDesktop::Launcher XdgDesktop::systemLauncher()
{
    return Launcher{
        [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        },
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
    };
}

bool XdgDesktop::openURL(const QUrl& url)
{
    // Links come from copied text: anything but a web, mail or file address could start an arbitrary
    // scheme handler.
    if (!isOpenableScheme(url)) {
        qCInfo(lcDesktop) << "Not opening a URL with the scheme" << url.scheme();
        return false;
    }
    return m_launcher.openUrl(url);
}

QStringList XdgDesktop::mimeTypesForFile(const QString& path)
{
    const QMimeDatabase database;
    const QFileInfo info(path);
    QMimeType type;
    if (info.isDir()) {
        type = database.mimeTypeForName(QStringLiteral("inode/directory"));
    } else if (const auto file = openRegularFile(path)) {
        type = database.mimeTypeForFileNameAndData(info.fileName(), file->read(sniffedBytes));
    } else {
        type = database.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }
    return QStringList{ type.name() } + type.allAncestors();
}

QList<DesktopApplication> XdgDesktop::applicationsForFile(const QString& path)
{
    return m_associations.applicationsFor(mimeTypesForFile(path));
}

std::optional<DesktopApplication> XdgDesktop::defaultApplicationForURL(const QUrl& url)
{
    if (url.isLocalFile()) {
        return m_associations.defaultApplicationFor(mimeTypesForFile(url.toLocalFile()));
    }
    // Only what openURL would open: the Open item must not name an application it will not start.
    if (!isOpenableScheme(url)) {
        return std::nullopt;
    }
    return m_associations.defaultApplicationFor({ QStringLiteral("x-scheme-handler/") + url.scheme().toLower() });
}

bool XdgDesktop::openFilesWithApplication(const QList<QUrl>& files, const DesktopApplication& application)
{
    if (files.isEmpty()) {
        return false;
    }
    const std::optional<QList<QStringList>> commands = DesktopExecLine::commandsForFiles(application.exec, files);
    if (!commands) {
        qCWarning(lcDesktop) << "Unusable command line in" << application.desktopFilePath;
        return false;
    }
    bool started = true;
    for (const QStringList& command : *commands) {
        if (!m_launcher.startDetached(command.first(), command.mid(1))) {
            qCWarning(lcDesktop) << "Could not start" << command.first();
            started = false;
        }
    }
    return started;
}

bool XdgDesktop::revealInFileManager(const QStringList& paths)
{
    if (paths.isEmpty()) {
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return openParentFolder(paths.first());
    }
    QStringList uris;
    for (const QString& path : paths) {
        uris.append(QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    call << uris << QString();
    // Asked without waiting: a file manager that is started for the call can take seconds to answer.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    const QString first = paths.first();
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, first](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (finished->isError()) {
            qCInfo(lcDesktop) << "No file manager to show items:" << finished->error().message();
            openParentFolder(first);
        }
    });
    return true;
}

bool XdgDesktop::openParentFolder(const QString& path)
{
    return m_launcher.openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool XdgDesktop::emailFilesOrText(const QList<QUrl>& files, const QString& text)
{
    QStringList arguments;
    for (const QUrl& file : files) {
        if (file.isLocalFile()) {
            arguments << QStringLiteral("--attach") << file.toLocalFile();
        }
    }
    if (!text.isEmpty()) {
        arguments << QStringLiteral("--body") << text;
    }
    if (arguments.isEmpty()) {
        return false;
    }
    return m_launcher.startDetached(QStringLiteral("xdg-email"), arguments);
}

QIcon XdgDesktop::applicationIcon(const DesktopApplication& application, int size)
{
    const QIcon icon = ApplicationIcon::fromIconName(application.iconName);
    if (icon.isNull() || size <= 0) {
        return QIcon();
    }
    QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
    if (pixmap.isNull()) {
        return QIcon();
    }
    if (pixmap.size() == QSize(size, size)) {
        return QIcon(pixmap);
    }
    // Themes without that size give the nearest smaller one, and a file icon may be any size or shape.
    const QPixmap fitted = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap square(size, size);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawPixmap((size - fitted.width()) / 2, (size - fitted.height()) / 2, fitted);
    painter.end();
    return QIcon(square);
}
