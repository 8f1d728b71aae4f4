#include "FollowUpsTestSupport.h"

#include "Database/Database.h"
#include "Extensions/PasteboardType.h"
#include "Store/PasteboardItem/FileBookmark.h"
#include "Store/RecordQueries.h"
#include "TestSupport.h"

#include <QBuffer>

#include <atomic>
#include <stdexcept>

namespace FollowUpsTest {

namespace {

} // namespace

void storeHistory(DatabaseWriter& database, const History& history, QList<PasteboardItem::Draft> rows)
{
    for (qsizetype index = 0; index < rows.size(); ++index) {
        rows[index].id = QUuid::createUuid();
        rows[index].historyID = history.id;
        rows[index].index = index;
    }
    database.write([&](Database& db) {
        insertDrafts(db, QList<History::Draft>{ History::Draft::from(history) });
        insertDrafts(db, rows);
    });
}

std::optional<History> readHistory(DatabaseWriter& database, const QUuid& id)
{
    return database.read([&](Database& db) { return fetchFirst<History>(db, History::byID(id)); });
}

void deleteHistory(DatabaseWriter& database, const QUuid& id)
{
    database.write([&](Database& db) { db.run(History::byID(id).deleteStatement()); });
}

void flushWrites(DatabaseWriter& database)
{
    auto done = std::make_shared<std::atomic_bool>(false);
    database.asyncWrite([](Database&) {}, [done](std::exception_ptr) { *done = true; });
    if (!TestSupport::waitUntil([&] { return done->load(); })) {
        throw std::runtime_error("queued database writes did not finish");
    }
}

History sampleHistory(ContentType kind, const QString& title)
{
    History history;
    history.id = QUuid::createUuid();
    history.title = title;
    history.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    history.copiedAt = QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC);
    history.hash = QString(64, QLatin1Char('b'));
    history.contentType = kind;
    history.metadata.itemSizes = { 10 };
    return history;
}

PasteboardItem::Draft row(const QString& type, const QByteArray& data)
{
    PasteboardItem::Draft draft;
    draft.type = type;
    draft.data = data;
    return draft;
}

PasteboardItem::Draft fileRow(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    PasteboardItem::Draft draft = row(QString(PasteboardType::fileURL), url.toString(QUrl::FullyEncoded).toUtf8());
    draft.bookmarkData = FileBookmark::make(url);
    return draft;
}

} // namespace FollowUpsTest
