#include "Platform/Workspace/ApplicationIcon.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

namespace ApplicationIcon {

QIcon fromIconName(const QString& iconName)
{
    if (iconName.isEmpty()) {
        return {};
    }
    if (QFileInfo(iconName).isAbsolute()) {
        return QFileInfo(iconName).isFile() ? QIcon(iconName) : QIcon();
    }
    QString name = iconName;
    for (const char* extension : { ".png", ".svg", ".xpm" }) {
        if (name.endsWith(QLatin1String(extension))) {
            name.chop(qsizetype(qstrlen(extension)));
        }
    }
    return QIcon::fromTheme(name);
}

std::optional<QByteArray> pngData(const QIcon& icon, int size)
{
    if (icon.isNull()) {
        return std::nullopt;
    }
    QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    if (image.isNull()) {
        return std::nullopt;
    }
    if (image.width() != size && image.height() != size) {
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace ApplicationIcon
