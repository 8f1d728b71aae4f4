#include "Store/PasteboardItem/PasteboardItem.h"

#include "Database/Row.h"
#include "Store/RowCoding.h"

#include <QHash>
#include <QStringDecoder>

namespace {

TableDescription makeTable()
{
    using C = PasteboardItem::TableColumns;
    return TableDescription{ QStringLiteral("pasteboardItems"),
        { C::id, C::historyID, C::type, C::data, C::savedInFileSystem, C::index, C::group, C::bookmarkData } };
}

PasteboardItem::Draft decodeColumns(const Row& row)
{
    RowDecoder decoder(row);
    auto id = decoder.uuid();
    auto historyID = decoder.uuid();
    auto type = decoder.text();
    auto data = decoder.bytes();
    auto savedInFileSystem = decoder.boolean();
    auto index = decoder.integer();
    auto group = decoder.integer();
    auto bookmarkData = decoder.bytes();

    PasteboardItem::Draft draft;
    draft.id = id;
    draft.historyID = decoder.required(historyID);
    draft.type = decoder.required(std::move(type));
    draft.data = std::move(data);
    draft.savedInFileSystem = decoder.required(savedInFileSystem);
    draft.index = decoder.required(index);
    draft.group = decoder.required(group);
    draft.bookmarkData = std::move(bookmarkData);
    return draft;
}

QList<SqlValue> encodeColumns(const PasteboardItem::Draft& d)
{
    return { RowEncoding::uuid(d.id), RowEncoding::uuid(d.historyID), RowEncoding::text(d.type),
        RowEncoding::bytes(d.data), RowEncoding::boolean(d.savedInFileSystem), RowEncoding::integer(d.index),
        RowEncoding::integer(d.group), RowEncoding::bytes(d.bookmarkData) };
}

} // namespace

const TableDescription& PasteboardItem::table()
{
    static const TableDescription table = makeTable();
    return table;
}

const TableDescription& PasteboardItem::Draft::table()
{
    return PasteboardItem::table();
}

PasteboardItem::Draft PasteboardItem::Draft::from(const PasteboardItem& i)
{
    return Draft{ i.id, i.historyID, i.type, i.data, i.savedInFileSystem, i.index, i.group, i.bookmarkData };
}

PasteboardItem::Draft PasteboardItem::Draft::decode(const Row& row)
{
    return decodeColumns(row);
}

QList<SqlValue> PasteboardItem::Draft::encode() const
{
    return encodeColumns(*this);
}

PasteboardItem PasteboardItem::decode(const Row& row)
{
    Draft d = decodeColumns(row);
    if (!d.id) {
        throw missingIdError(row);
    }
    return PasteboardItem{ *d.id, d.historyID, d.type, d.data, d.savedInFileSystem, d.index, d.group, d.bookmarkData };
}

QList<SqlValue> PasteboardItem::encode() const
{
    return encodeColumns(Draft::from(*this));
}

std::optional<QString> PasteboardItem::assetName(const QByteArray& data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

size_t qHash(const PasteboardItem& item, size_t seed)
{
    return qHash(item.id, seed);
}
