#include "Store/Folder/Folder.h"

#include "Core/Logging.h"
#include "Database/Database.h"
#include "Database/Row.h"
#include "Store/RecordColumns.h"
#include "Store/RecordQueries.h"
#include "Store/UUIDText.h"

#include <QHash>

namespace {

using C = Folder::TableColumns;
using F = FolderFields;

constexpr RecordTable folderTable{
    "folders",
    column<C::id>(&DraftID::id),
    column<C::title>(&F::title, OnNull::Fail),
    column<C::parentID>(&F::parentID),
    column<C::index>(&F::index, OnNull::Fail),
    column<C::createdAt>(&F::createdAt, OnNull::GiveDefault),
    column<C::updatedAt>(&F::updatedAt, OnNull::GiveDefault),
};

} // namespace

const TableDescription& Folder::table()
{
    static const TableDescription table = folderTable.description();
    return table;
}

const TableDescription& Folder::Draft::table()
{
    return Folder::table();
}

Folder::Draft Folder::Draft::from(const Folder& folder)
{
    return draftOf<Draft>(folder);
}

Folder::Draft Folder::Draft::decode(const Row& row)
{
    return folderTable.decode<Draft>(row);
}

QList<SqlValue> Folder::Draft::encode() const
{
    return folderTable.encode(*this);
}

Folder Folder::decode(const Row& row)
{
    return folderTable.decodeRecord<Folder, Draft>(row);
}

QList<SqlValue> Folder::encode() const
{
    return folderTable.encode(Draft::from(*this));
}

size_t qHash(const Folder& folder, size_t seed)
{
    return qHash(folder.id, seed);
}

Ordering folderOrdering()
{
    return Folder::TableColumns::index.asc();
}

std::optional<Folder> fetchFolder(Database& db, const QUuid& id)
{
    return fetchFirst<Folder>(
        db, Request(Folder::table()).filter(Folder::TableColumns::id == SqlValue(UUIDText::lowercase(id))));
}

qint64 nextFolderIndex(Database& db)
{
    try {
        const auto last
            = fetchFirst<Folder>(db, Request(Folder::table()).order({ Folder::TableColumns::index.desc() }));
        return last ? last->index + 1 : 0;
    } catch (const std::exception& error) {
        qCWarning(lcDatabase, "Cannot read the folder indexes: %s", error.what());
        return 0;
    }
}
