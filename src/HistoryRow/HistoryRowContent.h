#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QUuid>

class DatabaseWriter;
class FaviconFiles;
class Persistence;

// What a row of the paste stack or of the recent-histories panel shows of a history besides its icon.

// The row's text: the first 500 characters of the title, trimmed, with every run of blank lines
// collapsed into one line break. Empty for an empty title (the row then says "No Preview").
QString historyRowText(const QString& title);
inline constexpr int historyRowTextLength = 500;

// Thumbnails of image histories for rows, made on a worker thread: each history's first stored image,
// scaled down to fit `maximumPixels`. Histories without a readable image (a missing asset file, bytes that
// are no image, a failed read) are left out, so their rows show their text.
QHash<QUuid, QImage> loadHistoryThumbnails(
    DatabaseWriter& reader, const Persistence& persistence, const QList<QUuid>& ids, const QSize& maximumPixels);

// The stored favicons of link histories, scaled to `pixels` square; missing or unreadable files are left out.
QHash<QUuid, QImage> loadHistoryFavicons(const FaviconFiles& favicons, const QList<QUuid>& ids, int pixels);
