/*
 * Computes the sizes of a paste row's content and thumbnails. The content width is the row width
 * minus reservedWidth, and thumbnails are scaled to fit a box without changing their aspect.
 * Recorded image sizes are capped at 1 << 20 per side before fitting.
 */
#include "PasteList/PasteRowLayout.h"

#include "Platform/Pasteboard/TypeRegistry.h"
#include "Store/History/HistoryRowPicture.h"

#include <algorithm>
#include <cmath>

namespace PasteRowLayout {

namespace {

const QString imageType = QStringLiteral("public.image");
const QString svgType = QStringLiteral("public.svg-image");

bool isSVG(const std::optional<QString>& type)
{
    return type && TypeRegistry::conformsTo(*type, svgType);
}

} // namespace

int contentWidth(int rowWidth)
{
    // A row narrower than reservedWidth gives 0, never a negative width.
    return std::max(0, rowWidth - reservedWidth);
}

QSize fittedSize(const QSize& aspect, const QSize& size)
{
    // Fitting 400×200 into 300×100 takes the smaller scale, 0.5, giving 200×100; an empty aspect
    // returns the box unchanged.
    if (aspect.isEmpty()) {
        return size;
    }
    const double scale = std::min(double(size.width()) / aspect.width(), double(size.height()) / aspect.height());
    return QSize(int(std::lround(aspect.width() * scale)), int(std::lround(aspect.height() * scale)));
}

QSize imageThumbnailSize(const HistoryMetadata& metadata, int contentWidth)
{
    const QSize box(contentWidth, imageThumbnailMaxHeight);
    if (!metadata.width || !metadata.height || *metadata.width < 1 || *metadata.height < 1) {
        return box;
    }
    const QSize recorded(
        int(std::min<qint64>(*metadata.width, 1 << 20)), int(std::min<qint64>(*metadata.height, 1 << 20)));
    // An image that already fits keeps its recorded size and is never enlarged.
    if (recorded.width() <= box.width() && recorded.height() <= box.height()) {
        return recorded;
    }
    // A very thin image can round a side to 0, so both sides are raised to at least 1.
    return fittedSize(recorded, box).expandedTo(QSize(1, 1));
}

bool hasFileThumbnail(const History& history)
{
    return isSingleMediaFile(history);
}

QSize fileThumbnailSize(const History& history, int contentWidth)
{
    const auto& type = history.metadata.uti;
    // The box is half the content width, and taller for SVG files.
    const QSize box(contentWidth / 2, isSVG(type) ? svgThumbnailMaxHeight : fileThumbnailMaxHeight);
    const auto& width = history.metadata.width;
    const auto& height = history.metadata.height;
    const bool keepsAspect = type && (TypeRegistry::conformsTo(*type, imageType) || isSVG(type));
    if (!keepsAspect || !width || !height || *width < 1 || *height < 1) {
        return box;
    }
    return fittedSize(QSize(int(std::min<qint64>(*width, 1 << 20)), int(std::min<qint64>(*height, 1 << 20))), box);
}

} // namespace PasteRowLayout
