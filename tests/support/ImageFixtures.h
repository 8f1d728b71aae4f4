#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

// Small images for tests that copy, store or recognise pictures.
namespace ImageFixtures {

// The image encoded as PNG.
QByteArray pngBytes(const QImage& image);

// A width x height PNG of one colour.
QByteArray pngBytes(
    int width, int height, const QColor& fill = Qt::blue, QImage::Format format = QImage::Format_ARGB32);

// A JPEG of the image carrying an Exif orientation tag (1: upright; 6: the stored pixels are to be turned a
// quarter clockwise, as a phone held upright writes them).
QByteArray jpegWithOrientation(const QImage& image, quint8 orientation);

} // namespace ImageFixtures
