#include "Store/Folder/FolderActions.h"

#include "Core/Clock.h"
#include "Database/Database.h"
#include "Store/RecordQueries.h"
#include "Store/RowCoding.h"

namespace {

Request folderRow(const QUuid& folderID)
{
    return Request(Folder::table()).filter(Folder::TableColumns::id == RowEncoding::uuid(folderID));
}

} // namespace

QUuid createFolder(Database& db, const QString& title)
{
    const QDateTime now = Clock::now();
    Folder::Draft draft;
    draft.id = QUuid::createUuid();
    draft.title = title;
    draft.index = nextFolderIndex(db);
    draft.createdAt = now;
    draft.updatedAt = now;
    insertDrafts(db, QList<Folder::Draft>{ draft });
    return *draft.id;
}

bool renameFolder(Database& db, const QUuid& folderID, const QString& title)
{
    using C = Folder::TableColumns;
    db.run(folderRow(folderID).updateStatement(
        { C::title.set(SqlValue(title)), C::updatedAt.set(RowEncoding::date(Clock::now())) }));
    return db.changesCount() > 0;
}

bool deleteFolder(Database& db, const QUuid& folderID)
{
    db.run(folderRow(folderID).deleteStatement());
    return db.changesCount() > 0;
}
