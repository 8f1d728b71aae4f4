/*
 * Works out a row's picture from metadata alone. Image histories get Image, and file histories get
 * a media kind only when isSingleMediaFile holds; the recorded type's conformance picks the kind,
 * tested as SVG, then image, then other media. Both carry the recorded size.
 */
#include "Store/History/HistoryRowPicture.h"

#include "Platform/Pasteboard/TypeRegistry.h"

#include <algorithm>

namespace {

// Recorded sizes are another program's word: absurd ones are bounded before any arithmetic.
constexpr qint64 largestRecordedSide = 1 << 20;

// A missing or non-positive side gives an empty size, and each side is capped at
// largestRecordedSide so the int cast keeps its value.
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
    // SVG is tested before the broader image type so that a drawing is classed as DrawingFile, not
    // ImageFile.
    if (TypeRegistry::conformsTo(type, QStringLiteral("public.svg-image"))) {
        return HistoryRowMedia::DrawingFile;
    }
    return TypeRegistry::conformsTo(type, QStringLiteral("public.image")) ? HistoryRowMedia::ImageFile
                                                                          : HistoryRowMedia::MediaFile;
}

} // namespace

bool isSingleMediaFile(const History& history)
{
    const auto& files = history.metadata.files;
    const auto& type = history.metadata.uti;
    // A media type without a known MIME type shows no picture, even when isMedia holds.
    return history.contentType == ContentType::File && files && files->size() == 1 && type
        && TypeRegistry::mimeTypeForIdentifier(*type).has_value() && TypeRegistry::isMedia(*type);
}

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
