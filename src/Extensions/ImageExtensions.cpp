#include "Extensions/ImageExtensions.h"

#include "Extensions/RegularFile.h"
#include "Extensions/SymbolImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The largest size with the aspect ratio of `size` inside `box`, at least one pixel a side.
QSize fittedSize(QSize size, QSize box)
{
    const double scale
        = std::min(static_cast<double>(box.width()) / size.width(), static_cast<double>(box.height()) / size.height());
    if (!(scale > 0)) {
        return {};
    }
    const auto side = [scale](int length) { return std::max(1, static_cast<int>(std::lround(length * scale))); };
    return { side(size.width()), side(size.height()) };
}

// Whether Qt's smooth scaling blends an image of that format into the colours it shows.
bool scalesWell(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_Grayscale8:
        return true;
    default:
        return false;
    }
}

std::optional<QImage> readThumbnail(QIODevice& device, const QSize& box)
{
    if (box.isEmpty()) {
        return std::nullopt;
    }
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    // The scaled size applies to the stored pixels, before the orientation turn: a quarter turn swaps the
    // sides the box limits.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize storedBox = turned ? box.transposed() : box;
    const QSize size = reader.size();
    const bool larger
        = size.isValid() && !size.isEmpty() && (size.width() > storedBox.width() || size.height() > storedBox.height());
    // Only images of 8 bits a channel are scaled as they are read: a palette image stays one, its pixels picked
    // rather than blended (a 1-bit one comes out as noise), and Qt blends 16 bits a channel with the wrong alpha.
    // Those are decoded whole and blended in 8-bit colour below.
    if (larger && scalesWell(reader.imageFormat())) {
        reader.setScaledSize(fittedSize(size, storedBox));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    if (!scalesWell(image.format())) {
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    // Formats whose header gives no size are decoded whole and scaled afterwards.
    return aspectFit(image, box.width(), box.height());
}

} // namespace

std::optional<QImage> resizedImage(const QImage& image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    QImage resized = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return resized.isNull() ? std::nullopt : std::optional(resized);
}

std::optional<QImage> aspectFit(const QImage& image, int maxWidth, int maxHeight)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    if (image.width() <= maxWidth && image.height() <= maxHeight) {
        return image;
    }
    const QSize size = fittedSize(image.size(), QSize(maxWidth, maxHeight));
    return resizedImage(image, size.width(), size.height());
}

std::optional<QByteArray> pngData(const QImage& image)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<QSize> imagePixelSize(const QString& filePath)
{
    const auto file = openRegularFile(filePath);
    if (!file) {
        return std::nullopt;
    }
    QImageReader reader(file.get());
    const QSize size = reader.size();
    return size.isValid() ? std::optional(size) : std::nullopt;
}

std::optional<QSize> imageDataPixelSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return reader.canRead() && size.isValid() && !size.isEmpty() ? std::optional(size) : std::nullopt;
}

std::optional<QImage> thumbnailImage(const QByteArray& bytes, const QSize& maxPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return readThumbnail(buffer, maxPixels);
}

std::optional<QImage> thumbnailImage(const QString& filePath, const QSize& maxPixels)
{
    if (maxPixels.isEmpty()) {
        return std::nullopt;
    }
    const auto file = openRegularFile(filePath);
    return file ? readThumbnail(*file, maxPixels) : std::nullopt;
}

std::optional<QImage> thumbnailImage(const QString& filePath, int maxPixelSize)
{
    return thumbnailImage(filePath, QSize(maxPixelSize, maxPixelSize));
}

QImage overlayingSymbol(const QImage& base, const QString& symbolName, const SymbolConfiguration& configuration)
{
    if (base.isNull()) {
        return base;
    }
    const auto symbol = symbolImage(symbolName, configuration, base.devicePixelRatio());
    if (!symbol) {
        return base;
    }
    QImage result(base.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(base.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter;
    if (!painter.begin(&result)) {
        return base;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(0, 0), base);
    const QSizeF area = base.deviceIndependentSize();
    const QSizeF mark = symbol->deviceIndependentSize();
    // Centred, then 2 pixels down, nearer the visual centre of the document-shaped type icons it marks.
    painter.drawImage(
        QPointF((area.width() - mark.width()) * 0.5, (area.height() - mark.height()) * 0.5 + 2.0), *symbol);
    painter.end();
    return result;
}
