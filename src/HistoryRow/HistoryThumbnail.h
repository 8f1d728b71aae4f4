#pragma once

#include "Store/History/History.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QUuid>

#include <optional>

class DatabaseWriter;
class FaviconFiles;
class Persistence;

// The images rows of histories show, made off the main thread from the stored rows and files. Every image is
// decoded at no more pixels than it is shown with and turned upright by its orientation tag (see
// thumbnailImage). A failed read, a missing asset or file and bytes that are no image all give none, so the
// row shows its text or its kind icon instead. Any thread.

// Where the images come from. The references must outlive every load.
struct HistoryThumbnailSources {
    DatabaseWriter& reader;
    const Persistence& persistence;
    const FaviconFiles& favicons;
    // The desktop's thumbnail folder (~/.cache/thumbnails), for single files that are no image (videos,
    // sounds); empty: such files get no image.
    QString desktopThumbnails;
};

// The image of a history's row, by its kind: an image history's first stored image and a single file's image
// (an image or drawing read from the file, else the desktop's thumbnail of it) fitted into `maximumPixels`; a
// link's page icon `faviconPixels` square. None for every other history.
std::optional<QImage> historyThumbnail(
    const History& history, const HistoryThumbnailSources& sources, const QSize& maximumPixels, int faviconPixels);

// The parts, for lists that hold only the ids of the histories that need them.
// The history's first stored image (its first row of an image type) fitted into `maximumPixels`.
std::optional<QImage> storedImageThumbnail(
    DatabaseWriter& reader, const Persistence& persistence, const QUuid& historyID, const QSize& maximumPixels);
// The page icon stored for a link history, redrawn `pixels` square.
std::optional<QImage> historyFavicon(const FaviconFiles& favicons, const QUuid& historyID, int pixels);
