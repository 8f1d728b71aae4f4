#pragma once

#include "Store/History/History.h"

#include <QImage>
#include <QSize>

#include <optional>

class DatabaseWriter;
class FaviconFiles;
class Persistence;

// Where a row's image comes from. The references must outlive every load.
struct HistoryThumbnailSources {
    DatabaseWriter& reader;
    const Persistence& persistence;
    const FaviconFiles& favicons;
};

// The image a history's row shows beside its text, made off the main thread: for an image its stored image,
// for a single image file the file's image, both scaled to fit `maximumSize` (in pixels); for a link with a
// page icon the icon at `faviconSide` pixels square. None when there is nothing to show or it cannot be read
// (a missing asset or file, bytes that are no image). Any thread.
std::optional<QImage> loadHistoryThumbnail(
    const History& history, const HistoryThumbnailSources& sources, const QSize& maximumSize, int faviconSide);
