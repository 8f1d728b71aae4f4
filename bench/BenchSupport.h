#pragma once

// What the benchmark programs share: private user folders, a figure of repeated runs, the resident memory of a process,
// the PNG bytes of the images they store and the batched insertion of their histories.

#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/RecordQueries.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>

namespace Bench {

// Points the user's data, settings, cache and runtime folders into `home`, so a benchmark never touches the
// user's own history or a running program's.
inline void useUserFoldersIn(const QTemporaryDir& home)
{
    for (const char* name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" }) {
        const QString path = home.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, path.toUtf8());
    }
}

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
