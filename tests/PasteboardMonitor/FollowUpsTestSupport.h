#pragma once

#include "Database/DatabaseWriter.h"
#include "ImageFixtures.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"

#include <QImage>
#include <QList>
#include <QUrl>

#include <optional>

namespace FollowUpsTest {

using ImageFixtures::pngBytes;

// Stores the history with its rows (their historyID set to the history's) in one transaction.
void storeHistory(DatabaseWriter& database, const History& history, QList<PasteboardItem::Draft> rows = {});

std::optional<History> readHistory(DatabaseWriter& database, const QUuid& id);

void deleteHistory(DatabaseWriter& database, const QUuid& id);

// Returns once every write queued before the call has finished and reported back on the main thread.
void flushWrites(DatabaseWriter& database);

// A history of the given kind as the capture stores it, with fixed dates so changes show.
History sampleHistory(ContentType kind, const QString& title);

// A row of one pasteboard type.
PasteboardItem::Draft row(const QString& type, const QByteArray& data);
// The row a copied file is kept as.
PasteboardItem::Draft fileRow(const QString& path);

} // namespace FollowUpsTest
