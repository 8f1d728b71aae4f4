#include "Store/App/App.h"
#include "Core/Clock.h"

#include "Database/Row.h"
#include "Store/RowCoding.h"

namespace {

App::Draft decodeColumns(const Row& row)
{
    RowDecoder decoder(row);
    auto id = decoder.uuid();
    auto bundleIdentifier = decoder.text();
    auto name = decoder.text();
    auto createdAt = decoder.date();
    auto iconData = decoder.bytes();
    return App::Draft{ id, bundleIdentifier.value_or(QString()), name.value_or(QString()),
        createdAt.value_or(Clock::now()), std::move(iconData) };
}

QList<SqlValue> encodeColumns(const App::Draft& d)
{
    return { RowEncoding::uuid(d.id), RowEncoding::text(d.bundleIdentifier), RowEncoding::text(d.name),
        RowEncoding::date(d.createdAt), RowEncoding::bytes(d.iconData) };
}

} // namespace

const TableDescription& App::table()
{
    using C = TableColumns;
    static const TableDescription table{ QStringLiteral("apps"),
        { C::id, C::bundleIdentifier, C::name, C::createdAt, C::iconData } };
    return table;
}

const TableDescription& App::Draft::table()
{
    return App::table();
}

App::Draft App::Draft::from(const App& a)
{
    return Draft{ a.id, a.bundleIdentifier, a.name, a.createdAt, a.iconData };
}

App::Draft App::Draft::decode(const Row& row)
{
    return decodeColumns(row);
}

QList<SqlValue> App::Draft::encode() const
{
    return encodeColumns(*this);
}

App App::decode(const Row& row)
{
    Draft d = decodeColumns(row);
    if (!d.id) {
        throw missingIdError(row);
    }
    return App{ *d.id, d.bundleIdentifier, d.name, d.createdAt, d.iconData };
}

QList<SqlValue> App::encode() const
{
    return encodeColumns(Draft::from(*this));
}
