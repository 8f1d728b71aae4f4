#include "Store/Folder/Folder.h"
#include "Core/Clock.h"

#include "Core/Logging.h"
#include "Database/Database.h"
#include "Database/Row.h"
#include "Store/RecordQueries.h"
#include "Store/RowCoding.h"
#include "Store/UUIDText.h"

#include <QHash>

namespace {

Folder::Draft decodeColumns(const Row& row)
{
    RowDecoder decoder(row);
    auto id = decoder.uuid();
    auto title = decoder.text();
    auto parentID = decoder.uuid();
    auto index = decoder.integer();
    auto createdAt = decoder.date();
    auto updatedAt = decoder.date();

    const auto now = Clock::now();
    Folder::Draft d;
    d.id = id;
    d.title = decoder.required(std::move(title));
    d.parentID = parentID;
    d.index = decoder.required(index);
    d.createdAt = createdAt.value_or(now);
    d.updatedAt = updatedAt.value_or(now);
    return d;
}

QList<SqlValue> encodeColumns(const Folder::Draft& d)
{
    return { RowEncoding::uuid(d.id), RowEncoding::text(d.title), RowEncoding::uuid(d.parentID),
        RowEncoding::integer(d.index), RowEncoding::date(d.createdAt), RowEncoding::date(d.updatedAt) };
}

} // namespace

const TableDescription& Folder::table()
{
    using C = TableColumns;
    static const TableDescription table{ QStringLiteral("folders"),
        { C::id, C::title, C::parentID, C::index, C::createdAt, C::updatedAt } };
    return table;
}

const TableDescription& Folder::Draft::table()
{
    return Folder::table();
}

Folder::Draft Folder::Draft::from(const Folder& f)
{
    return Draft{ f.id, f.title, f.parentID, f.index, f.createdAt, f.updatedAt };
}

Folder::Draft Folder::Draft::decode(const Row& row)
{
    return decodeColumns(row);
}

QList<SqlValue> Folder::Draft::encode() const
{
    return encodeColumns(*this);
}

Folder Folder::decode(const Row& row)
{
    Draft d = decodeColumns(row);
    if (!d.id) {
        throw missingIdError(row);
    }
    return Folder{ *d.id, d.title, d.parentID, d.index, d.createdAt, d.updatedAt };
}

QList<SqlValue> Folder::encode() const
{
    return encodeColumns(Draft::from(*this));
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
