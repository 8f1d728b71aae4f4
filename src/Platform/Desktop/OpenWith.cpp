#include "Platform/Desktop/OpenWith.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSet>

#include <algorithm>

namespace {

using OpenWith::menuIconSize;

QString entryFileName(const DesktopApplication& application)
{
    const QString path = application.desktopFilePath.isEmpty() ? application.desktopId : application.desktopFilePath;
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// A window outline with a title bar and an arrow pointer, for themes without a window icon.
QIcon drawnWindowIcon()
{
    QPixmap pixmap(menuIconSize, menuIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    painter.setPen(QPen(ink, 1.2));
    painter.drawRoundedRect(QRectF(1.5, 2.5, 12, 10), 2, 2);
    painter.drawLine(QPointF(1.5, 5.5), QPointF(13.5, 5.5));
    const QPointF arrow[]
        = { { 8, 7 }, { 8, 15 }, { 10, 13 }, { 12, 15.5 }, { 13.2, 14.8 }, { 11.3, 12.3 }, { 14, 12 } };
    painter.setPen(QPen(QGuiApplication::palette().color(QPalette::Window), 0.8));
    painter.setBrush(ink);
    painter.drawPolygon(arrow, int(std::size(arrow)));
    painter.end();
    return QIcon(pixmap);
}

QIcon genericWindowIcon()
{
    for (const char* name : { "preferences-system-windows", "window-new" }) {
        const QIcon themed = QIcon::fromTheme(QLatin1String(name));
        if (!themed.isNull()) {
            return QIcon(themed.pixmap(QSize(menuIconSize, menuIconSize), 1.0));
        }
    }
    return drawnWindowIcon();
}

QString displayName(const DesktopApplication& application)
{
    return application.name.isEmpty() ? application.baseName() : application.name;
}

// The same application installed more than once shares one entry file name; those copies show versions.
QHash<QString, int> baseNameCounts(const QList<DesktopApplication>& applications)
{
    QHash<QString, int> counts;
    for (const DesktopApplication& application : applications) {
        ++counts[application.baseName()];
    }
    return counts;
}

} // namespace

namespace OpenWith {

QList<DesktopApplication> openWithCandidates(Desktop& desktop, const QList<QUrl>& files)
{
    QList<DesktopApplication> candidates;
    for (const QUrl& file : files) {
        if (!file.isLocalFile()) {
            continue;
        }
        QList<DesktopApplication> applications;
        QSet<QString> ids;
        for (const DesktopApplication& application : desktop.applicationsForFile(file.toLocalFile())) {
            if (!ids.contains(application.desktopId)) {
                ids.insert(application.desktopId);
                applications.append(application);
            }
        }
        if (candidates.isEmpty()) {
            candidates = applications;
        } else {
            candidates.removeIf(
                [&ids](const DesktopApplication& candidate) { return !ids.contains(candidate.desktopId); });
        }
    }
    return candidates;
}

MenuEntries openWithMenuEntries(Desktop& desktop, const QList<QUrl>& files, bool defaultFirst)
{
    QList<DesktopApplication> candidates = openWithCandidates(desktop, files);
    if (candidates.isEmpty() || (candidates.size() == 1 && !defaultFirst)) {
        return {};
    }
    const QHash<QString, int> counts = baseNameCounts(candidates);
    const auto entry = [&counts](const DesktopApplication& application) {
        return MenuEntry{ application, applicationMenuTitle(application, counts.value(application.baseName()) > 1) };
    };
    const DesktopApplication defaultApplication = candidates.takeFirst();

    MenuEntries entries;
    if (defaultFirst) {
        entries.leading = entry(defaultApplication);
    }
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const DesktopApplication& a, const DesktopApplication& b) {
            return sortNameLess(applicationSortName(a), applicationSortName(b));
        });
    for (const DesktopApplication& application : candidates) {
        entries.others.append(entry(application));
    }
    return entries;
}

void openWithApplication(Desktop& desktop, const QList<QUrl>& files, const DesktopApplication& application)
{
    if (!files.isEmpty()) {
        desktop.openFilesWithApplication(files, application);
    }
}

MenuTitle applicationMenuTitle(const DesktopApplication& application, bool showVersion)
{
    if (application.name.isEmpty()) {
        return { displayName(application), {} };
    }
    if (!showVersion) {
        return { application.name, {} };
    }
    const QString version = application.version.isEmpty() ? QStringLiteral("⚠️") : application.version;
    return { application.name, QStringLiteral(" (") + version + u')' };
}

QString applicationSortName(const DesktopApplication& application)
{
    return application.name.isEmpty() ? entryFileName(application) : application.name;
}

bool sortNameLess(const QString& left, const QString& right)
{
    const QList<uint> a = left.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> b = right.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}

std::optional<DesktopApplication> openItemApplication(Desktop& desktop, const std::optional<QUrl>& url)
{
    return url ? desktop.defaultApplicationForURL(*url) : std::nullopt;
}

OpenItem openItemFor(Desktop& desktop, const std::optional<DesktopApplication>& application)
{
    if (application) {
        return OpenItem{ QCoreApplication::translate("OpenWith", "Open With ") + displayName(*application),
            desktop.applicationIcon(*application, menuIconSize) };
    }
    return OpenItem{ QCoreApplication::translate("OpenWith", "Open"), genericWindowIcon() };
}

} // namespace OpenWith
