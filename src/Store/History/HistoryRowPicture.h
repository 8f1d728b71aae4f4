#pragma once

#include "Store/History/History.h"

#include <QSize>

// What makes a row of a list of histories taller than its lines of text: an image history shows its picture in
// place of the text, a single media file shows one under its name. Known from the history's metadata alone, so
// that every row's height is known before its content is read. Any thread.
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

// A file history of exactly one file whose recorded type is a known media type (an image, a drawing, a video or
// a sound): the histories whose rows show a picture of their file.
bool isSingleMediaFile(const History& history);
