#pragma once

#include "Core/Clock.h"
#include "Database/Column.h"
#include "Database/Request.h"
#include "Database/TableDescription.h"
#include "Store/RecordID.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

class Database;
class Row;

// The fields of a folder besides its id, shared by the stored record and its Draft.
struct FolderFields {
    QString title;
    std::optional<QUuid> parentID;
    qint64 index = 0;
    QDateTime createdAt = Clock::now();
    QDateTime updatedAt = Clock::now();
};

// A named group of snippets: a row of "folders". Folders are never nested by the program.
struct Folder : RecordID, FolderFields {
    // The columns, for building queries. Their order, and the field each stores, is the table in Folder.cpp.
    struct TableColumns {
        static inline const Column id{ QStringLiteral("id") };
        static inline const Column title{ QStringLiteral("title") };
        static inline const Column parentID{ QStringLiteral("parentID") };
        static inline const Column index{ QStringLiteral("index") };
        static inline const Column createdAt{ QStringLiteral("createdAt") };
        static inline const Column updatedAt{ QStringLiteral("updatedAt") };
        static inline const Column primaryKey{ QStringLiteral("id") };
    };

    // The insert form: the same fields, the id optional (NULL lets the column default make one).
    struct Draft : DraftID, FolderFields {
        static Draft from(const Folder& folder);
        static const TableDescription& table();
        static Draft decode(const Row& row);
        QList<SqlValue> encode() const;
    };

    static const TableDescription& table();
    static Folder decode(const Row& row); // throws RowDecodingError
    QList<SqlValue> encode() const;

    bool operator==(const Folder& other) const { return id == other.id; }
};

size_t qHash(const Folder& folder, size_t seed = 0);

// ORDER BY "index" ASC, no second key.
Ordering folderOrdering();

// The folder with that id, or none. Throws the database error.
std::optional<Folder> fetchFolder(Database& db, const QUuid& id);

// The index a new folder takes: the highest index plus 1, 0 without folders or when the query fails.
qint64 nextFolderIndex(Database& db);
