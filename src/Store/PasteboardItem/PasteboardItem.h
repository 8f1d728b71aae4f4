#pragma once

#include "Database/Column.h"
#include "Database/Request.h"
#include "Database/TableDescription.h"
#include "Store/RecordID.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class Row;

// The fields of a pasteboard-item row besides its id, shared by the stored record and its Draft.
struct PasteboardItemFields {
    QUuid historyID;
    QString type;
    std::optional<QByteArray> data;
    bool savedInFileSystem = false;
    qint64 index = 0;
    qint64 group = 0;
    std::optional<QByteArray> bookmarkData;
};

// One pasteboard type of one item of a recorded copy: a row of "pasteboardItems". `group` is the
// item's position in the copy, `index` the type's position among all types the item offered.
// When `savedInFileSystem` is true, `data` holds the UTF-8 name of the asset file instead of the payload.
struct PasteboardItem : RecordID, PasteboardItemFields {
    // The columns, for building queries. Their order, and the field each stores, is the table in
    // PasteboardItem.cpp.
    struct TableColumns {
        static inline const Column id{ QStringLiteral("id") };
        static inline const Column historyID{ QStringLiteral("historyID") };
        static inline const Column type{ QStringLiteral("type") };
        static inline const Column data{ QStringLiteral("data") };
        static inline const Column savedInFileSystem{ QStringLiteral("savedInFileSystem") };
        static inline const Column index{ QStringLiteral("index") };
        static inline const Column group{ QStringLiteral("group") };
        static inline const Column bookmarkData{ QStringLiteral("bookmarkData") };
        static inline const Column primaryKey{ QStringLiteral("id") };
    };

    // The insert form: the same fields, the id optional (NULL lets the column default make one).
    struct Draft : DraftID, PasteboardItemFields {
        static Draft from(const PasteboardItem& item);
        static const TableDescription& table();
        static Draft decode(const Row& row);
        QList<SqlValue> encode() const;
    };

    static const TableDescription& table();
    static PasteboardItem decode(const Row& row); // throws RowDecodingError
    QList<SqlValue> encode() const;

    // The asset file name held in `data`: its text when the bytes are valid UTF-8.
    static std::optional<QString> assetName(const QByteArray& data);
    // The asset file names of the rows kept in the file system, in order.
    static QStringList assetNames(const QList<PasteboardItem>& rows);

    bool operator==(const PasteboardItem& other) const { return id == other.id; }
};

size_t qHash(const PasteboardItem& item, size_t seed = 0);
