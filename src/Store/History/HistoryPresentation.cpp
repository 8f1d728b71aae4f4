#include "Store/History/HistoryPresentation.h"

#include "ColorCode/ColorCode.h"
#include "Extensions/ColorExtensions.h"
#include "Extensions/DrawnIcon.h"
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

#include <algorithm>

namespace {

constexpr int colorIconSide = 32;

const QString dataType = QStringLiteral("public.data");
const QString folderType = QStringLiteral("public.folder");

QString tr(const char* text)
{
    return QCoreApplication::translate("HistoryPresentation", text);
}

// The theme's icon of the first name it has, else a bundled drawing of the first name that has one, else the
// bundled generic document: every kind has an icon on a desktop without an icon theme.
QIcon themeIcon(QStringList names)
{
    names.append(QStringLiteral("application-x-generic"));
    return themeIconOrDrawing(names);
}

QIcon iconForType(const QString& type)
{
    return themeIcon({ TypeRegistry::iconName(type) });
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

// The generic document with a star in the copied colour, drawn at every size it is painted at.
QIcon colorIcon(const History& history)
{
    const QIcon base = iconForType(dataType);
    const auto color = colorOf(history);
    // A white star would vanish on a light icon: it sits on a disc of the palette's fill colour.
    const QColor fill = QGuiApplication::palette().color(QPalette::Mid);
    return renderedIcon(QStringLiteral("color"), [base, color, fill](const QSize& pixels, QIcon::Mode mode) {
        QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        base.paint(&painter, image.rect(), Qt::AlignCenter, mode);
        painter.end();
        // The symbol keeps its size relative to an icon of colorIconSide.
        const qreal scale = std::min(pixels.width(), pixels.height()) / qreal(colorIconSide);
        if (!color) {
            return overlayingSymbol(image, QStringLiteral("paintpalette.fill"), { 13 * scale, {} });
        }
        if (!isSimilarColor(*color, Qt::white, 0.1)) {
            return overlayingSymbol(image, QStringLiteral("star.fill"), { 13 * scale, { *color } });
        }
        return overlayingSymbol(image, QStringLiteral("star.circle.fill"), { 14 * scale, { *color, fill } });
    });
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
