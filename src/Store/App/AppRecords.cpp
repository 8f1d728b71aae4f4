#include "Store/App/AppRecords.h"

#include "Store/RecordQueries.h"
#include "Store/RowCoding.h"

std::optional<App> fetchApp(Database& db, const QUuid& id)
{
    return fetchFirst<App>(db, Request(App::table()).filter(App::TableColumns::id == RowEncoding::uuid(id)));
}
