/*
 * Sizes a row's picture from its media kind, recorded pixel size and the available width;
 * fittedInside shrinks or grows the recorded aspect into a box.
 */
#include "MainWindow/History/HistoryRowLayout.h"

#include <algorithm>

namespace {

// The largest size of the recorded aspect inside the box, each side cut to a whole number.
QSize fittedInside(const QSize& recorded, const QSize& box)
{
    // Called only with a non-empty recorded size, so neither division is by zero. Recorded 400×300
    // in a 200×90 box: min(0.5, 0.3) = 0.3, giving 120×90.
    const double scale = std::min(double(box.width()) / recorded.width(), double(box.height()) / recorded.height());
    // A very thin picture keeps one pixel: 1000×2 in 200×90 scales by 0.2 to 200×0, then to 200×1.
    return QSize(std::max(1, int(recorded.width() * scale)), std::max(1, int(recorded.height() * scale)));
}

} // namespace

namespace HistoryRowLayout {

QSize pictureSize(const HistoryRowPicture& picture, int availableWidth)
{
    if (picture.media == HistoryRowMedia::None) {
        return {};
    }
    // A zero or negative available width still gives a box one pixel wide.
    const int width = std::max(1, availableWidth);
    const bool hasSize = !picture.recorded.isEmpty();
    // Half the recorded width, capped by the body: recorded 800 wide with 300 available gives
    // min(400, 300) = 300.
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
        // A media file's picture takes the whole box, whatever its recorded size.
        return QSize(maximumWidth, maximumPictureHeight);
    case HistoryRowMedia::None:
        break;
    }
    return {};
}

} // namespace HistoryRowLayout
