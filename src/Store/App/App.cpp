#include "Store/App/App.h"

#include "Database/Row.h"
#include "Store/RecordColumns.h"

namespace {

using C = App::TableColumns;
using F = AppFields;

constexpr RecordTable appTable{
    "apps",
    column<C::id>(&DraftID::id),
    column<C::bundleIdentifier>(&F::bundleIdentifier, OnNull::GiveDefault),
    column<C::name>(&F::name, OnNull::GiveDefault),
    column<C::createdAt>(&F::createdAt, OnNull::GiveDefault),
    column<C::iconData>(&F::iconData),
};

} // namespace

const TableDescription& App::table()
{
    static const TableDescription table = appTable.description();
    return table;
}

Request App::byBundleIdentifier(const QString& bundleIdentifier)
{
    return Request(table()).filter(TableColumns::bundleIdentifier == SqlValue(bundleIdentifier));
}

const TableDescription& App::Draft::table()
{
    return App::table();
}

App::Draft App::Draft::from(const App& app)
{
    return draftOf<Draft>(app);
}

App::Draft App::Draft::decode(const Row& row)
{
    return appTable.decode<Draft>(row);
}

QList<SqlValue> App::Draft::encode() const
{
    return appTable.encode(*this);
}

App App::decode(const Row& row)
{
    return appTable.decodeRecord<App, Draft>(row);
}

QList<SqlValue> App::encode() const
{
    return appTable.encode(Draft::from(*this));
}
