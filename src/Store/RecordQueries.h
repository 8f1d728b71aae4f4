#pragma once

#include "Database/Column.h"
#include "Database/Database.h"
#include "Database/Request.h"
#include "Database/TableDescription.h"

#include <QList>

#include <optional>

// The three query forms every record is read with, and the insert of drafts. A row that fails to
// decode fails the whole fetch with its RowDecodingError; database errors are DatabaseError.

template <class Record> QList<Record> fetchAll(Database& db, const Request& request)
{
    return db.fetchAll<Record>(request.selectStatement(), &Record::decode);
}

// The request narrowed to its first row: LIMIT 1, an OFFSET already in it kept.
inline Request firstRow(const Request& request)
{
    return request.limit(1, request.offset());
}

// Decodes the first row of firstRow(request), if any.
template <class Record> std::optional<Record> fetchFirst(Database& db, const Request& request)
{
    return db.fetchOne<Record>(firstRow(request).selectStatement(), &Record::decode);
}

inline std::optional<qint64> fetchCount(Database& db, const Request& request)
{
    return db.fetchInt(request.countStatement());
}

// One INSERT of all drafts (chunked by the database layer under SQLite's parameter limit).
template <class Draft> void insertDrafts(Database& db, const QList<Draft>& drafts)
{
    if (drafts.isEmpty()) {
        return;
    }
    QList<QList<SqlValue>> rows;
    rows.reserve(drafts.size());
    for (const Draft& draft : drafts) {
        rows.append(draft.encode());
    }
    db.insertRows(Draft::table(), rows);
}
