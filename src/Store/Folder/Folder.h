#pragma once

#include "Core/Clock.h"
#include "Database/Column.h"
#include "Database/Request.h"
#include "Database/TableDescription.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

class Database;
class Row;

// A named group of snippets: a row of "folders". Folders are never nested by the program.
struct Folder {
    QUuid id;
    QString title;
    std::optional<QUuid> parentID;
    qint64 index = 0;
    QDateTime createdAt = Clock::now();
    QDateTime updatedAt = Clock::now();

    struct TableColumns {
        static inline const Column id{ QStringLiteral("id") };
        static inline const Column title{ QStringLiteral("title") };
        static inline const Column parentID{ QStringLiteral("parentID") };
        static inline const Column index{ QStringLiteral("index") };
        static inline const Column createdAt{ QStringLiteral("createdAt") };
        static inline const Column updatedAt{ QStringLiteral("updatedAt") };
        static inline const Column primaryKey{ QStringLiteral("id") };
    };

    struct Draft {
        std::optional<QUuid> id;
        QString title;
        std::optional<QUuid> parentID;
        qint64 index = 0;
        QDateTime createdAt = Clock::now();
        QDateTime updatedAt = Clock::now();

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
