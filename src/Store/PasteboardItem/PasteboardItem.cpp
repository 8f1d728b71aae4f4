#include "Store/PasteboardItem/PasteboardItem.h"

#include "Database/Row.h"
#include "Store/RecordColumns.h"

#include <QHash>
#include <QStringDecoder>

namespace {

using C = PasteboardItem::TableColumns;
using F = PasteboardItemFields;

// Field order, which is not the order of the CREATE TABLE statement.
constexpr RecordTable pasteboardItemTable{
    "pasteboardItems",
    column<C::id>(&DraftID::id),
    column<C::historyID>(&F::historyID, OnNull::Fail),
    column<C::type>(&F::type, OnNull::Fail),
    column<C::data>(&F::data),
    column<C::savedInFileSystem>(&F::savedInFileSystem, OnNull::Fail),
    column<C::index>(&F::index, OnNull::Fail),
    column<C::group>(&F::group, OnNull::Fail),
    column<C::bookmarkData>(&F::bookmarkData),
};

} // namespace

const TableDescription& PasteboardItem::table()
{
    static const TableDescription table = pasteboardItemTable.description();
    return table;
}

const TableDescription& PasteboardItem::Draft::table()
{
    return PasteboardItem::table();
}

PasteboardItem::Draft PasteboardItem::Draft::from(const PasteboardItem& item)
{
    return draftOf<Draft>(item);
}

PasteboardItem::Draft PasteboardItem::Draft::decode(const Row& row)
{
    return pasteboardItemTable.decode<Draft>(row);
}

QList<SqlValue> PasteboardItem::Draft::encode() const
{
    return pasteboardItemTable.encode(*this);
}

PasteboardItem PasteboardItem::decode(const Row& row)
{
    return pasteboardItemTable.decodeRecord<PasteboardItem, Draft>(row);
}

QList<SqlValue> PasteboardItem::encode() const
{
    return pasteboardItemTable.encode(Draft::from(*this));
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

QStringList PasteboardItem::assetNames(const QList<PasteboardItem>& rows)
{
    QStringList names;
    for (const PasteboardItem& row : rows) {
        if (row.savedInFileSystem && row.data) {
            if (auto name = assetName(*row.data)) {
                names.append(std::move(*name));
            }
        }
    }
    return names;
}

size_t qHash(const PasteboardItem& item, size_t seed)
{
    return qHash(item.id, seed);
}
