#pragma once

#include "Database/DatabasePool.h"
#include "Extensions/PasteboardType.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreSchema.h"

#include <QDateTime>
#include <QList>

// Stores plain-text histories in the program's database before it starts, one text row each, copied ten
// minutes ago one second apart: the last one given is the latest.
inline void storePlainTextHistories(const QList<const char*>& titles)
{
    auto db = StoreSchema::openDatabase(Persistence::shared());
    db->write([&](Database& d) {
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-600);
        for (int i = 0; i < titles.size(); ++i) {
            History::Draft history;
            history.id = QUuid::createUuid();
            history.title = QString::fromUtf8(titles[i]);
            history.hash = history.title;
            history.contentType = ContentType::PlainText;
            history.copiedAt = start.addSecs(i);
            history.createdAt = history.copiedAt;
            insertDrafts(d, QList<History::Draft>{ history });
            PasteboardItem::Draft text;
            text.id = QUuid::createUuid();
            text.historyID = *history.id;
            text.type = PasteboardType::string;
            text.data = history.title.toUtf8();
            insertDrafts(d, QList<PasteboardItem::Draft>{ text });
        }
    });
}
