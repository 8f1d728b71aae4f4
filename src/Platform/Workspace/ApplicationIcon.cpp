#include "Platform/Workspace/ApplicationIcon.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace {

// The name an Icon value gives a theme's icon: without a stray extension.
QString themeIconName(const QString& iconName)
{
    QString name = iconName;
    for (const char* extension : { ".png", ".svg", ".xpm" }) {
        if (name.endsWith(QLatin1String(extension))) {
            name.chop(qsizetype(qstrlen(extension)));
        }
    }
    return name;
}

// The image file read at about size x size pixels: a scalable one drawn to fit that square, others as they are.
QImage readImage(const QString& file, int size)
{
    QImageReader reader(file);
    const QSize natural = reader.size();
    if (reader.supportsOption(QImageIOHandler::ScaledSize) && reader.format().startsWith("svg") && natural.isValid()) {
        reader.setScaledSize(natural.scaled(size, size, Qt::KeepAspectRatio));
    }
    return reader.read();
}

} // namespace

namespace ApplicationIcon {

QIcon fromIconName(const QString& iconName)
{
    if (iconName.isEmpty()) {
        return {};
    }
    if (QFileInfo(iconName).isAbsolute()) {
        return QFileInfo(iconName).isFile() ? QIcon(iconName) : QIcon();
    }
    return QIcon::fromTheme(themeIconName(iconName));
}

std::optional<QByteArray> pngData(const QIcon& icon, int size)
{
    if (icon.isNull()) {
        return std::nullopt;
    }
    return pngData(icon.pixmap(QSize(size, size), 1.0).toImage(), size);
}

QString iconFile(const QString& iconName, const IconLookup& lookup, int size)
{
    if (iconName.isEmpty()) {
        return {};
    }
    if (QFileInfo(iconName).isAbsolute()) {
        return QFileInfo(iconName).isFile() ? iconName : QString();
    }
    return lookup.file(themeIconName(iconName), size);
}

std::optional<QByteArray> pngData(const QImage& image, int size)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    const QImage drawn = image.width() != size && image.height() != size
        ? image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : image;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !drawn.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> pngData(const QStringList& iconNames, const IconLookup& lookup, int size)
{
    for (const QString& name : iconNames) {
        const QString file = iconFile(name, lookup, size);
        if (file.isEmpty()) {
            continue;
        }
        if (std::optional<QByteArray> png = pngData(readImage(file, size), size)) {
            return png;
        }
    }
    return std::nullopt;
}

PNGDrawing pngDrawing(const QStringList& iconNames)
{
    return [iconNames, lookup = IconLookup::current()] { return pngData(iconNames, lookup); };
}

} // namespace ApplicationIcon
