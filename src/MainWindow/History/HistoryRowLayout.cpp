#include "MainWindow/History/HistoryRowLayout.h"

#include "HistoryRow/HistoryThumbnail.h"
#include "Platform/Pasteboard/TypeRegistry.h"

#include <algorithm>

namespace {

// Recorded sizes are another program's word: absurd ones are bounded before any arithmetic.
constexpr qint64 largestRecordedSide = 1 << 20;

QSize recordedSize(const HistoryMetadata& metadata)
{
    if (!metadata.width || !metadata.height || *metadata.width < 1 || *metadata.height < 1) {
        return {};
    }
    return QSize(
        int(std::min(*metadata.width, largestRecordedSide)), int(std::min(*metadata.height, largestRecordedSide)));
}

HistoryRowMedia fileMedia(const History& history)
{
    if (!isSingleMediaFile(history)) {
        return HistoryRowMedia::None;
    }
    const QString& type = *history.metadata.uti;
    if (TypeRegistry::conformsTo(type, QStringLiteral("public.svg-image"))) {
        return HistoryRowMedia::DrawingFile;
    }
    return TypeRegistry::conformsTo(type, QStringLiteral("public.image")) ? HistoryRowMedia::ImageFile
                                                                          : HistoryRowMedia::MediaFile;
}

// The largest size of the recorded aspect inside the box, each side cut to a whole number.
QSize fittedInside(const QSize& recorded, const QSize& box)
{
    const double scale = std::min(double(box.width()) / recorded.width(), double(box.height()) / recorded.height());
    return QSize(std::max(1, int(recorded.width() * scale)), std::max(1, int(recorded.height() * scale)));
}

} // namespace

HistoryRowPicture HistoryRowPicture::of(const History& history)
{
    switch (history.contentType) {
    case ContentType::Image:
        return { HistoryRowMedia::Image, recordedSize(history.metadata) };
    case ContentType::File:
        if (const HistoryRowMedia media = fileMedia(history); media != HistoryRowMedia::None) {
            return { media, recordedSize(history.metadata) };
        }
        return {};
    default:
        return {};
    }
}

namespace HistoryRowLayout {

QSize pictureSize(const HistoryRowPicture& picture, int availableWidth)
{
    if (picture.media == HistoryRowMedia::None) {
        return {};
    }
    const int width = std::max(1, availableWidth);
    const bool hasSize = !picture.recorded.isEmpty();
    const int maximumWidth = hasSize ? std::clamp(picture.recorded.width() / 2, 1, width) : width;
    switch (picture.media) {
    case HistoryRowMedia::Image:
        if (!hasSize) {
            return QSize(width, maximumPictureHeight);
        }
        return fittedInside(
            picture.recorded, QSize(maximumWidth, std::clamp(picture.recorded.height() / 2, 1, maximumPictureHeight)));
    case HistoryRowMedia::ImageFile:
    case HistoryRowMedia::DrawingFile: {
        const QSize box(
            maximumWidth, picture.media == HistoryRowMedia::DrawingFile ? drawingHeight : maximumPictureHeight);
        return hasSize ? fittedInside(picture.recorded, box) : box;
    }
    case HistoryRowMedia::MediaFile:
        return QSize(maximumWidth, maximumPictureHeight);
    case HistoryRowMedia::None:
        break;
    }
    return {};
}

} // namespace HistoryRowLayout
