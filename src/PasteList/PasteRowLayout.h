#pragma once

#include "Store/History/History.h"

#include <QSize>
#include <QString>

#include <optional>

// The measures of a paste-list row and what its text shows. Pure functions; any thread.
namespace PasteRowLayout {

// Room above and below a row's content: the rows are 20 pixels apart.
inline constexpr int verticalPadding = 10;
// The row's width less the content's: the number box, the two icons and the gaps between them.
inline constexpr int reservedWidth = 108;
inline constexpr int iconSide = 20;
inline constexpr int faviconSide = 20;
inline constexpr int imageThumbnailMaxHeight = 60;
inline constexpr int fileThumbnailMaxHeight = 60;
inline constexpr int svgThumbnailMaxHeight = 32;
inline constexpr int snippetTextLimit = 200;
inline constexpr int maximumLines = 2;
// Thumbnails are made with this many pixels per device-independent pixel, so they stay crisp on dense screens.
inline constexpr int thumbnailPixelRatio = 2;

// The width left for a row's text or thumbnail.
int contentWidth(int rowWidth);

// The size an image history's thumbnail is shown at: its recorded pixel size fitted into the content width
// and 60 high, never enlarged; the whole box when no size was recorded.
QSize imageThumbnailSize(const HistoryMetadata& metadata, int contentWidth);

// Whether a file history shows a thumbnail beside its text: a single file of a media type (image, video,
// audio, SVG) named by its recorded type.
bool hasFileThumbnail(const History& history);

// The size of that thumbnail: at most half the content width, and 60 high (32 for SVG); the recorded pixel
// size's aspect ratio for images and SVG, rounded to whole pixels; the whole box otherwise.
QSize fileThumbnailSize(const History& history, int contentWidth);

// `size` with the aspect ratio of `aspect`, as large as fits in it; `size` itself when `aspect` is empty.
QSize fittedSize(const QSize& aspect, const QSize& size);

} // namespace PasteRowLayout
