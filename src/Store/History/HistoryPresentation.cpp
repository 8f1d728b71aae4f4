#include "Store/History/HistoryPresentation.h"

#include "ColorCode/ColorCode.h"
#include "Extensions/ColorExtensions.h"
#include "Extensions/ImageExtensions.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Store/App/IconCache.h"
#include "Store/UUIDText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace {

constexpr int colorIconSide = 32;

const QString dataType = QStringLiteral("public.data");
const QString folderType = QStringLiteral("public.folder");

QString tr(const char* text)
{
    return QCoreApplication::translate("HistoryPresentation", text);
}

// A blank page, for icon themes that have not even the generic document icon.
QIcon drawnPageIcon()
{
    QPixmap pixmap(colorIconSide, colorIconSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QGuiApplication::palette().color(QPalette::WindowText), 1.5));
    painter.setBrush(QGuiApplication::palette().color(QPalette::Base));
    painter.drawRoundedRect(QRectF(6.5, 2.5, 19, 27), 2, 2);
    painter.end();
    return QIcon(pixmap);
}

QIcon themeIcon(const QStringList& names)
{
    for (const QString& name : names) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) {
            return QIcon::fromTheme(name);
        }
    }
    return drawnPageIcon();
}

QIcon iconForType(const QString& type)
{
    return themeIcon({ TypeRegistry::iconName(type), QStringLiteral("application-x-generic") });
}

QIcon cachedIcon(const QString& key, const std::function<QIcon()>& make)
{
    IconCache& cache = IconCache::shared();
    if (auto cached = cache.icon(key)) {
        return *cached;
    }
    const QIcon icon = make();
    cache.setIcon(key, icon);
    return icon;
}

bool namesFolder(const QString& path)
{
    return path.endsWith(u'/') || QFileInfo(path).isDir();
}

std::optional<QString> typeOfPath(const QString& path)
{
    if (namesFolder(path)) {
        return folderType;
    }
    if (auto type = TypeRegistry::typeForFile(path)) {
        return type;
    }
    return TypeRegistry::typeForExtension(QFileInfo(path).suffix());
}

QString fileDescription(const QStringList& files)
{
    if (files.isEmpty()) {
        return tr("File");
    }
    if (files.size() > 1) {
        return QCoreApplication::translate("HistoryPresentation", "%n files", nullptr, int(files.size()));
    }
    const auto type = typeOfPath(files.first());
    if (!type || *type == dataType) { // "unknown" content names no kind
        return tr("File");
    }
    const auto description = TypeRegistry::description(*type);
    return description && !description->isEmpty() ? *description : tr("File");
}

QIcon fileIcon(const QStringList& files)
{
    std::optional<QString> shared;
    for (const QString& path : files) {
        const auto type = typeOfPath(path);
        if (!type || (shared && *shared != *type)) {
            return iconForType(dataType);
        }
        shared = type;
    }
    return iconForType(shared.value_or(dataType));
}

std::optional<QColor> colorOf(const History& history)
{
    if (auto color = ColorCode::parseColorCode(history.title)) {
        return color;
    }
    return history.metadata.color ? ColorCode::parseColorCode(*history.metadata.color) : std::nullopt;
}

QIcon colorIcon(const History& history)
{
    const QImage base = iconForType(dataType).pixmap(colorIconSide, colorIconSide).toImage();
    const auto color = colorOf(history);
    QImage marked;
    if (!color) {
        marked = overlayingSymbol(base, QStringLiteral("paintpalette.fill"), { 13, {} });
    } else if (!isSimilarColor(*color, Qt::white, 0.1)) {
        marked = overlayingSymbol(base, QStringLiteral("star.fill"), { 13, { *color } });
    } else {
        // A white star would vanish on a light icon: it sits on a disc of the palette's fill colour.
        const QColor fill = QGuiApplication::palette().color(QPalette::Mid);
        marked = overlayingSymbol(base, QStringLiteral("star.circle.fill"), { 14, { *color, fill } });
    }
    return QIcon(QPixmap::fromImage(marked));
}

} // namespace

QString typeDescription(const History& history)
{
    switch (history.contentType) {
    case ContentType::Data:
        return tr("Data");
    case ContentType::PlainText:
        return tr("Plain Text");
    case ContentType::URL:
        return tr("URL");
    case ContentType::RTF:
        return tr("Rich Text");
    case ContentType::Image: {
        const auto description = history.metadata.uti ? TypeRegistry::description(*history.metadata.uti) : std::nullopt;
        return description && !description->isEmpty() ? *description : tr("Image");
    }
    case ContentType::File:
        return fileDescription(history.metadata.files.value_or(QStringList()));
    case ContentType::Color:
        return tr("Color");
    }
    return tr("Data");
}

QIcon contentTypeIcon(const History& history)
{
    switch (history.contentType) {
    case ContentType::Data:
        return cachedIcon(QStringLiteral("data"), [] { return iconForType(dataType); });
    case ContentType::PlainText:
        return cachedIcon(QStringLiteral("plainText"), [] { return iconForType(QStringLiteral("public.plain-text")); });
    case ContentType::URL:
        return cachedIcon(QStringLiteral("url"), [] {
            return themeIcon({ QStringLiteral("text-html"), QStringLiteral("applications-internet"),
                QStringLiteral("application-x-generic") });
        });
    case ContentType::RTF:
        return cachedIcon(QStringLiteral("rtf"), [] { return iconForType(QStringLiteral("public.rtf")); });
    case ContentType::Image:
        return cachedIcon(QStringLiteral("image"), [] { return iconForType(QStringLiteral("public.png")); });
    case ContentType::File:
        return fileIcon(history.metadata.files.value_or(QStringList()));
    case ContentType::Color:
        return colorIcon(history);
    }
    return iconForType(dataType);
}

QUrl deepLink(const History& history)
{
    return QUrl(QStringLiteral("quorvane://history/") + UUIDText::uppercase(history.id));
}
