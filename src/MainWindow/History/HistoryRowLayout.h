#pragma once

#include "Store/History/HistoryRowPicture.h"

#include <QSize>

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
