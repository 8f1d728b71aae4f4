#include "Store/History/History.h"

#include "Database/Row.h"
#include "Store/RecordColumns.h"
#include "Store/RowCoding.h"

#include <QHash>

template <>
struct ColumnCoding<ContentType> : EnumColumnCoding<ContentType, &ContentTypes::rawValue, &ContentTypes::fromRawValue> {
};

// The metadata is a JSON object in a TEXT column; text that is not one fails the row.
template <> struct ColumnCoding<HistoryMetadata> {
    static SqlValue encode(const HistoryMetadata& metadata)
    {
        return RowEncoding::text(QString::fromUtf8(metadata.toJson()));
    }

    static std::optional<HistoryMetadata> decode(RowDecoder& decoder)
    {
        const auto json = decoder.text();
        if (!json) {
            return std::nullopt;
        }
        auto metadata = HistoryMetadata::fromJson(json->toUtf8());
        if (!metadata) {
            throw decoder.error(RowDecodingError::Kind::InvalidJSON, json->left(64));
        }
        return metadata;
    }
};

namespace {

using C = History::TableColumns;
using F = HistoryFields;

constexpr RecordTable historyTable{
    "histories",
    column<C::id>(&DraftID::id),
    column<C::title>(&F::title, OnNull::GiveDefault),
    column<C::textContent>(&F::textContent, OnNull::GiveDefault),
    column<C::createdAt>(&F::createdAt, OnNull::GiveDefault),
    column<C::copiedAt>(&F::copiedAt, OnNull::GiveDefault),
    column<C::appID>(&F::appID),
    column<C::hash>(&F::hash, OnNull::Fail),
    column<C::contentType>(&F::contentType, OnNull::Fail),
    column<C::metadata>(&F::metadata, OnNull::Fail),
};

} // namespace

const TableDescription& History::table()
{
    static const TableDescription table = historyTable.description();
    return table;
}

const TableDescription& History::Draft::table()
{
    return History::table();
}

Request History::byID(const QUuid& id)
{
    return Request(table()).filter(TableColumns::id == RowEncoding::uuid(id));
}

SqlStatement History::storedIDs(const QList<QUuid>& ids)
{
    QList<SqlValue> values;
    for (const QUuid& id : ids) {
        values.append(RowEncoding::uuid(id));
    }
    const SqlExpression among = TableColumns::id.in(values);
    return { QStringLiteral(R"(SELECT "id" FROM "histories" WHERE )") + among.sql, among.arguments };
}

Request History::byHash(const QString& hash)
{
    return Request(table()).filter(TableColumns::hash == SqlValue(hash));
}

Request History::leastRecentlyCopied(const QUuid& keep, qint64 count)
{
    return Request(table())
        .filter(TableColumns::id != RowEncoding::uuid(keep))
        .order(oldestCopyFirstOrdering())
        .limit(count);
}

History::Draft History::Draft::from(const History& history)
{
    return draftOf<Draft>(history);
}

History::Draft History::Draft::decode(const Row& row)
{
    return historyTable.decode<Draft>(row);
}

QList<SqlValue> History::Draft::encode() const
{
    return historyTable.encode(*this);
}

History History::decode(const Row& row)
{
    return historyTable.decodeRecord<History, Draft>(row);
}

QList<SqlValue> History::encode() const
{
    return historyTable.encode(Draft::from(*this));
}

size_t qHash(const History& history, size_t seed)
{
    return qHashMulti(seed, history.id, history.metadata);
}

QList<Ordering> historyOrdering(HistoryOrderingKey key)
{
    const Ordering laterRow{ QStringLiteral("\"rowid\" DESC") };
    if (key == HistoryOrderingKey::CreatedAt) {
        return { History::TableColumns::createdAt.desc(), laterRow };
    }
    return { History::TableColumns::copiedAt.desc(), History::TableColumns::copySequence.desc(), laterRow };
}

QList<Ordering> oldestCopyFirstOrdering()
{
    return { History::TableColumns::copiedAt.asc(), History::TableColumns::copySequence.asc(),
        Ordering{ QStringLiteral("\"rowid\" ASC") } };
}
