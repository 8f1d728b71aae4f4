#pragma once

#include "Database/DatabaseWriter.h"
#include "Extensions/PasteboardType.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/RecordQueries.h"

#include <QString>
#include <QUuid>

#include <utility>

// A history whose one row keeps its payload as the asset file `assetName`, as the capture stores a large copy.
inline std::pair<History::Draft, PasteboardItem::Draft> assetHistoryDrafts(const QString& assetName)
{
    History::Draft history;
    history.id = QUuid::createUuid();
    history.contentType = ContentType::Image;
    PasteboardItem::Draft item;
    item.id = QUuid::createUuid();
    item.historyID = *history.id;
    item.type = QString(PasteboardType::png);
    item.data = assetName.toUtf8();
    item.savedInFileSystem = true;
    return { history, item };
}

// Inserts such a history; returns its id.
inline QUuid insertAssetHistory(DatabaseWriter& db, const QString& assetName)
{
    const auto [history, item] = assetHistoryDrafts(assetName);
    db.write([&](Database& database) {
        insertDrafts(database, QList<History::Draft>{ history });
        insertDrafts(database, QList<PasteboardItem::Draft>{ item });
    });
    return *history.id;
}
