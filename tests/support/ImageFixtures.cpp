#include "ImageFixtures.h"

#include <QBuffer>

namespace ImageFixtures {

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pngBytes(int width, int height, const QColor& fill, QImage::Format format)
{
    QImage image(width, height, format);
    image.fill(fill);
    return pngBytes(image);
}

} // namespace ImageFixtures
