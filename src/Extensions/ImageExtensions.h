#pragma once

#include "Extensions/SymbolConfiguration.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// Image helpers shared by the store, the capture and the windows. Sizes are in pixels. They report
// failure by giving no image, never by throwing. All but overlayingSymbol may run on any thread.

// A smooth copy scaled to exactly width x height; none for a null image or a size of 0 or less.
std::optional<QImage> resizedImage(const QImage& image, int width, int height);

// The image itself (sharing its data) when it already fits in maxWidth x maxHeight; otherwise the largest
// copy with the same aspect ratio that fits (at least one pixel a side). None for a null image: QImage
// cannot have one side 0 without being null, so that covers an image of width or height 0.
std::optional<QImage> aspectFit(const QImage& image, int maxWidth, int maxHeight);

// The image encoded as PNG; none for a null image or when encoding fails. Not interlaced: Qt's PNG
// writer has no such option and no reader here needs it.
std::optional<QByteArray> pngData(const QImage& image);

// Pixel width and height from the image's header, without decoding it (not turned by an orientation
// tag). None when the path is not a regular file (opened through openRegularFile, so this never blocks),
// cannot be read, or its format does not say.
std::optional<QSize> imagePixelSize(const QString& filePath);

// Pixel width and height of image bytes (any format Qt reads) from their header, without decoding them;
// none when the bytes are no image or their format does not say.
std::optional<QSize> imageDataPixelSize(const QByteArray& bytes);

// A decoded image of the bytes, turned upright by its orientation tag and scaled down to fit maxPixels once
// upright (never scaled up). Large images are decoded at the reduced size where the format allows it, and
// Qt's decoder allocation limit caps the rest. None on any failure or for an empty box. Nothing is cached.
std::optional<QImage> thumbnailImage(const QByteArray& bytes, const QSize& maxPixels);

// The same for a file: regular files only, as imagePixelSize. The int form fits a square of that side.
std::optional<QImage> thumbnailImage(const QString& filePath, const QSize& maxPixels);
std::optional<QImage> thumbnailImage(const QString& filePath, int maxPixelSize);

// A copy of base with a symbol drawn over it, centred and 2 pixels below the centre. Symbols are
// "star.fill", "star.circle.fill" and "paintpalette.fill" (drawn here), a name beginning with "custom"
// (the bundled image ":/symbols/<name>.png" or ".svg"), or any icon name of the freedesktop theme.
// Gives base unchanged when the symbol cannot be made (unknown name, size of 0 or less, null base).
// Main thread only.
QImage overlayingSymbol(const QImage& base, const QString& symbolName, const SymbolConfiguration& configuration);
