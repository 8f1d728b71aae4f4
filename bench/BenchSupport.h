#pragma once

// What the benchmark programs share: a figure of repeated runs, the resident memory of a process, the PNG
// bytes of the images they store and the batched insertion of their histories.

#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/RecordQueries.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>

#include <algorithm>

namespace Bench {

// The median of repeated runs with the worst beside it.
struct Figure {
    double median = 0;
    double worst = 0;
};

inline Figure figureOf(QList<double> times)
{
    if (times.isEmpty()) {
        return {};
    }
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.last() };
}

// The process's resident memory in kilobytes (VmRSS); -1 when it cannot be read.
inline qint64 residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

inline QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Inserts the histories and pasteboard items gathered so far, once there are at least `batch` histories
// (0: whatever there is), and empties the lists.
inline void insertGathered(
    Database& db, QList<History::Draft>& histories, QList<PasteboardItem::Draft>& items, qsizetype batch = 0)
{
    if (histories.size() < batch) {
        return;
    }
    insertDrafts(db, histories);
    insertDrafts(db, items);
    histories.clear();
    items.clear();
}

} // namespace Bench
