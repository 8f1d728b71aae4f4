#pragma once

#include "Database/DatabasePool.h"
#include "Extensions/PasteboardType.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreSchema.h"
#include "e2e/DesktopDriver.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QUuid>

#include <memory>
#include <optional>
#include <utility>

#include <sys/stat.h>

// One row of a stored history: its pasteboard type and its bytes, or (`inFile`) the name of the asset file that
// holds them.
struct StoredRow {
    QString type;
    QByteArray data;
    bool inFile = false;
};

// Stores the history (given an id when it has none) and its rows in that order, as the capture stores a copy.
inline QUuid storeHistory(Database& d, History::Draft history, const QList<StoredRow>& rows)
{
    if (!history.id) {
        history.id = QUuid::createUuid();
    }
    insertDrafts(d, QList<History::Draft>{ history });
    for (const StoredRow& row : rows) {
        PasteboardItem::Draft item;
        item.id = QUuid::createUuid();
        item.historyID = *history.id;
        item.type = row.type;
        item.data = row.data;
        item.savedInFileSystem = row.inFile;
        insertDrafts(d, QList<PasteboardItem::Draft>{ item });
    }
    return *history.id;
}

// Stores a history of text (or of a link: `type`) as the capture stores a copied text: with one text row.
inline void storeTextHistory(
    Database& d, const QString& title, const QDateTime& copiedAt, ContentType type = ContentType::PlainText)
{
    History::Draft history;
    history.title = title;
    history.hash = history.title.left(100) + QString::number(history.title.size());
    history.contentType = type;
    history.copiedAt = copiedAt;
    history.createdAt = history.copiedAt;
    storeHistory(d, history, { { PasteboardType::string, history.title.toUtf8() } });
}

// Stores plain-text histories in the program's database before it starts, one text row each, copied ten
// minutes ago one second apart: the last one given is the latest.
inline void storePlainTextHistories(const QList<const char*>& titles)
{
    auto db = StoreSchema::openDatabase(Persistence::shared());
    db->write([&](Database& d) {
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-600);
        for (int i = 0; i < titles.size(); ++i) {
            storeTextHistory(d, QString::fromUtf8(titles[i]), start.addSecs(i));
        }
    });
}

// The program's database, read beside it as another process would. Opened again once a fresh home has put another
// file in its place: connections to the file before would go on reading that one.
inline std::shared_ptr<DatabasePool> programDatabase()
{
    const auto identity = [](const QString& path) {
        struct stat status { };
        return ::stat(QFile::encodeName(path).constData(), &status) == 0
            ? std::optional(std::pair(status.st_dev, status.st_ino))
            : std::nullopt;
    };
    static std::shared_ptr<DatabasePool> db;
    static std::optional<std::pair<dev_t, ino_t>> opened;
    const QString path = Persistence::shared().databasePath();
    if (!db || identity(path) != opened) {
        db = DatabasePool::open(path);
        opened = identity(path);
    }
    return db;
}

// The history the program stored with that title; none when there is none.
inline std::optional<History> storedHistory(const QString& title)
{
    return programDatabase()->read([&](Database& db) {
        return fetchFirst<History>(
            db, Request(History::table()).filter(History::TableColumns::title == SqlValue(title)));
    });
}

// Copies the text with xclip and waits until the program recorded it. The paste stack's monitor looks at the
// clipboard as often as the main one, on its own beat, so it is given one more of its ticks.
inline bool copyAndWaitUntilRecorded(const QString& text)
{
    using namespace std::chrono_literals;
    if (!DesktopDriver::copyWithXclip(text)
        || !TestSupport::waitUntil([&] { return storedHistory(text).has_value(); }, 20s)) {
        return false;
    }
    TestSupport::spin(700ms);
    return true;
}
