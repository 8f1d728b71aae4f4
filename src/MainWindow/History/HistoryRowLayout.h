#pragma once

#include "Store/History/History.h"

#include <QSize>

// What makes a row of the main window's history list taller than its two lines of text: an image history shows
// its picture in place of the text, a single media file shows one under its name. Known from the history's
// metadata alone, so that every row's height is known before its content is read. Any thread.
enum class HistoryRowMedia : quint8 {
    None,
    Image, // an image history
    ImageFile, // one image file
    DrawingFile, // one SVG drawing
    MediaFile, // one video or sound file
};

// The kind of picture the history's row shows, and the recorded pixel size it is shown by (empty when the metadata
// records none).
struct HistoryRowPicture {
    HistoryRowMedia media = HistoryRowMedia::None;
    QSize recorded;

    static HistoryRowPicture of(const History& history);
    bool operator==(const HistoryRowPicture&) const = default;
};

namespace HistoryRowLayout {

// The tallest picture a row shows, and the height a single drawing file's picture is given.
inline constexpr int maximumPictureHeight = 90;
inline constexpr int drawingHeight = 45;

// The size the picture is shown at in a body `availableWidth` wide: an image at half its recorded pixel size
// (copies are taken at twice the density they are shown at) and at most the available width and 90 high, its
// aspect kept; without a recorded size the whole box of the available width and 90. A media file's picture
// fits in a box as wide and 90 high (45 for a drawing), keeping an image's or a drawing's recorded aspect. Empty
// for a row without a picture.
QSize pictureSize(const HistoryRowPicture& picture, int availableWidth);

} // namespace HistoryRowLayout
