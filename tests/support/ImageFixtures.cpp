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

// The Exif segment is a big-endian TIFF with one IFD entry: tag 0x0112, SHORT, one value.
QByteArray jpegWithOrientation(const QImage& image, quint8 orientation)
{
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray::fromHex("4d4d002a00000008000101120003000000010000000000000000");
    exif[6 + 8 + 2 + 8 + 1] = static_cast<char>(orientation);
    const int length = static_cast<int>(exif.size()) + 2;
    QByteArray segment = QByteArray::fromHex("ffe1");
    segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(exif);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    jpeg.insert(2, segment);
    return jpeg;
}

} // namespace ImageFixtures
