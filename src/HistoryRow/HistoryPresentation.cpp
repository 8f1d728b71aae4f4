#include "HistoryRow/HistoryPresentation.h"

#include "ColorCode/ColorCode.h"
#include "Extensions/ColorExtensions.h"
#include "Extensions/DrawnIcon.h"
#include "Extensions/ImageExtensions.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Store/App/IconCache.h"
#include "Store/History/HistoryTypeDescription.h"
#include "Store/UUIDText.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <functional>

namespace {

constexpr int colorIconSide = 32;

const QString dataType = QStringLiteral("public.data");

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

// The icons of the fixed kinds, made once: every row of every list asks for one on each repaint. Kept until
// the process ends, past the application object, so never destroyed.
QIcon cachedIcon(const QString& key, const std::function<QIcon()>& make)
{
    static IconCache* const cache = new IconCache;
    if (auto cached = cache->icon(key)) {
        return *cached;
    }
    const QIcon icon = make();
    cache->setIcon(key, icon);
    return icon;
}

QIcon fileIcon(const QStringList& files)
{
    std::optional<QString> shared;
    for (const QString& path : files) {
        const auto type = copiedFileType(path);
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
