#include "Store/History/HistoriesByID.h"

#include "Core/ErrorReporting.h"
#include "Database/Database.h"
#include "Database/DatabaseWriter.h"
#include "Store/RecordQueries.h"
#include "Store/UUIDText.h"

#include <QHash>
#include <QStringList>

namespace {

template <typename Body> void forEachChunk(const QList<QUuid>& ids, Body body)
{
    for (qsizetype start = 0; start < ids.size(); start += historyIDsPerStatement) {
        QList<SqlValue> values;
        for (const QUuid& id : ids.mid(start, historyIDsPerStatement)) {
            values.append(SqlValue(UUIDText::lowercase(id)));
        }
        body(History::TableColumns::id.in(values));
    }
}

} // namespace

QList<History> fetchHistoriesByID(Database& db, const QList<QUuid>& ids)
{
    QHash<QUuid, History> found;
    forEachChunk(ids, [&](const SqlExpression& condition) {
        for (History& history : fetchAll<History>(db, Request(History::table()).filter(condition))) {
            found.insert(history.id, std::move(history));
        }
    });
    QList<History> histories;
    histories.reserve(found.size());
    for (const QUuid& id : ids) {
        if (auto it = found.find(id); it != found.end()) {
            histories.append(std::move(*it));
            found.erase(it);
        }
    }
    return histories;
}

QList<History> fetchHistoriesByID(DatabaseWriter* reader, const QList<QUuid>& ids)
{
    if (!reader || ids.isEmpty()) {
        return {};
    }
    return withErrorReporting([&] {
        return reader->read([&](Database& db) { return fetchHistoriesByID(db, ids); });
    }).value_or(QList<History>());
}

void forEachPartOfHistoryRows(const QList<qint64>& rowIDs, const std::function<void(const SqlExpression&)>& body)
{
    for (qsizetype start = 0; start == 0 || start < rowIDs.size(); start += historyIDsPerStatement) {
        const QList<qint64> part = rowIDs.mid(start, historyIDsPerStatement);
        // Each value is made in its place from its id: appended one by one, each would be moved into the list,
        // which GCC's optimizer takes for a read of text that was never set.
        QList<SqlValue> arguments(part.cbegin(), part.cend());
        if (arguments.isEmpty()) {
            arguments.append(SqlValue());
        }
        const QStringList marks(arguments.size(), QStringLiteral("?"));
        body({ QStringLiteral("rowid IN (%1)").arg(marks.join(QStringLiteral(", "))), arguments });
    }
}
