#include "Store/History/History.h"
#include "Core/Clock.h"

#include "Database/Row.h"
#include "Store/RowCoding.h"

#include <QHash>

namespace {

TableDescription makeTable()
{
    using C = History::TableColumns;
    return TableDescription{ QStringLiteral("histories"),
        { C::id, C::title, C::textContent, C::createdAt, C::copiedAt, C::appID, C::hash, C::contentType,
            C::metadata } };
}

std::optional<HistoryMetadata> readMetadata(RowDecoder& decoder)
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

// Reads all nine columns in field order first, then fills the fields; a NULL id gives none (the caller
// decides whether that fails).
History::Draft decodeColumns(const Row& row)
{
    RowDecoder decoder(row);
    auto id = decoder.uuid();
    auto title = decoder.text();
    auto textContent = decoder.text();
    auto createdAt = decoder.date();
    auto copiedAt = decoder.date();
    auto appID = decoder.uuid();
    auto hash = decoder.text();
    auto contentType = decoder.enumeration(&ContentTypes::fromRawValue);
    auto metadata = readMetadata(decoder);

    const auto now = Clock::now();
    History::Draft draft;
    draft.id = id;
    draft.title = title.value_or(QString());
    draft.textContent = textContent.value_or(QString());
    draft.createdAt = createdAt.value_or(now);
    draft.copiedAt = copiedAt.value_or(now);
    draft.appID = appID;
    draft.hash = decoder.required(std::move(hash));
    draft.contentType = decoder.required(contentType);
    draft.metadata = decoder.required(std::move(metadata));
    return draft;
}

QList<SqlValue> encodeColumns(const History::Draft& d)
{
    return { RowEncoding::uuid(d.id), RowEncoding::text(d.title), RowEncoding::text(d.textContent),
        RowEncoding::date(d.createdAt), RowEncoding::date(d.copiedAt), RowEncoding::uuid(d.appID),
        RowEncoding::text(d.hash), RowEncoding::integer(ContentTypes::rawValue(d.contentType)),
        RowEncoding::text(QString::fromUtf8(d.metadata.toJson())) };
}

} // namespace

const TableDescription& History::table()
{
    static const TableDescription table = makeTable();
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

History::Draft History::Draft::from(const History& h)
{
    return Draft{ h.id, h.title, h.textContent, h.createdAt, h.copiedAt, h.appID, h.hash, h.contentType, h.metadata };
}

History::Draft History::Draft::decode(const Row& row)
{
    return decodeColumns(row);
}

QList<SqlValue> History::Draft::encode() const
{
    return encodeColumns(*this);
}

History History::decode(const Row& row)
{
    const Draft draft = decodeColumns(row);
    if (!draft.id) {
        throw missingIdError(row);
    }
    return History{ *draft.id, draft.title, draft.textContent, draft.createdAt, draft.copiedAt, draft.appID, draft.hash,
        draft.contentType, draft.metadata };
}

QList<SqlValue> History::encode() const
{
    return encodeColumns(Draft::from(*this));
}

size_t qHash(const History& history, size_t seed)
{
    return qHashMulti(seed, history.id, history.metadata);
}

Ordering historyOrdering(HistoryOrderingKey key)
{
    return key == HistoryOrderingKey::CopiedAt ? History::TableColumns::copiedAt.desc()
                                               : History::TableColumns::createdAt.desc();
}
