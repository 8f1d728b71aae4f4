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

} // namespace ImageFixtures
