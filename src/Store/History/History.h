#pragma once

#include "Core/Clock.h"
#include "Database/Column.h"
#include "Database/Request.h"
#include "Database/TableDescription.h"
#include "Store/History/ContentType.h"
#include "Store/History/HistoryMetadata.h"
#include "Store/RecordID.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

class Row;

// The fields of a history besides its id, shared by the stored record and its Draft.
struct HistoryFields {
    QString title;
    QString textContent;
    QDateTime createdAt = Clock::now();
    // A new history is copied when it is created: one reading of the clock, so the two never differ.
    QDateTime copiedAt = createdAt;
    std::optional<QUuid> appID;
    QString hash;
    ContentType contentType = ContentType::Data;
    HistoryMetadata metadata;
};

// One recorded copy: a row of "histories". Its pasteboard representations are PasteboardItem rows.
struct History : RecordID, HistoryFields {
    // The columns, for building queries. Their order, and the field each stores, is the table in History.cpp.
    struct TableColumns {
        static inline const Column id{ QStringLiteral("id") };
        static inline const Column title{ QStringLiteral("title") };
        static inline const Column textContent{ QStringLiteral("textContent") };
        static inline const Column createdAt{ QStringLiteral("createdAt") };
        static inline const Column copiedAt{ QStringLiteral("copiedAt") };
        static inline const Column appID{ QStringLiteral("appID") };
        static inline const Column hash{ QStringLiteral("hash") };
        static inline const Column contentType{ QStringLiteral("contentType") };
        static inline const Column metadata{ QStringLiteral("metadata") };
        static inline const Column primaryKey{ QStringLiteral("id") };
        // Not a field: the place of a copy among those of its second, which the store alone writes (see
        // historyOrdering).
        static inline const Column copySequence{ QStringLiteral("copySequence") };
    };

    // The insert form: the same fields, the id optional (NULL lets the column default make one).
    struct Draft : DraftID, HistoryFields {
        static Draft from(const History& history);
        static const TableDescription& table();
        static Draft decode(const Row& row);
        QList<SqlValue> encode() const;
    };

    static const TableDescription& table();
    // The row with that id.
    static Request byID(const QUuid& id);
    // The rows with that content hash: the same copy stored before.
    static Request byHash(const QString& hash);
    // The ids among `ids` that are stored histories' (at most a few hundred ids per statement).
    static SqlStatement storedIDs(const QList<QUuid>& ids);
    // The `count` rows copied longest ago (of the same second, the first copied), never the one with id `keep`.
    static Request leastRecentlyCopied(const QUuid& keep, qint64 count);
    static History decode(const Row& row); // throws RowDecodingError
    QList<SqlValue> encode() const;

    // Identity for lists: two values are the same row in the same state when id and metadata agree.
    bool operator==(const History& other) const { return id == other.id && metadata == other.metadata; }
};

size_t qHash(const History& history, size_t seed = 0);

// Newest copy or newest capture first: ORDER BY "copiedAt" DESC, "copySequence" DESC, "rowid" DESC, or
// "createdAt" DESC, "rowid" DESC. Dates are whole seconds, so the copies of one second tie on the date. A history
// copied again keeps its row and takes a sequence above every other of its second (setCopiedAtToNow), so it is
// listed before the copies made earlier in that second; a row inserted later in that second is raised to no lower
// a sequence than any other of its second (a trigger of the schema), and of equal sequences the later row, whose
// number is higher, comes first. The copy order's index holds the date and the sequence and ends in the row
// number, so it is walked without sorting.
enum class HistoryOrderingKey { CopiedAt, CreatedAt };
QList<Ordering> historyOrdering(HistoryOrderingKey key);
// The copy order the other way round, the oldest copy first: the histories to trim, a paste stack pasting the
// oldest first.
QList<Ordering> oldestCopyFirstOrdering();
