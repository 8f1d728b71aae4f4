#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class Database;
class DatabasePool;
class Migrator;
struct PasteboardItem;

// Where the program keeps its data: the database "db.sqlite" and the "Assets" folder of large
// payloads, both in the data folder (~/.local/share/Quorvane).
class Persistence {
public:
    // The process's persistence, the one main installed (see StoreInstances).
    static Persistence& shared();

    QString databasePath() const { return m_databasePath; }
    QString assetsPath() const { return m_assetsPath; }

    // Creates the data folder (0700) and the database file (0600) when missing, opens the pool with
    // foreign keys on and runs the migrations. Throws DatabaseError (or std::runtime_error when the
    // folder cannot be made); an existing file is never erased or overwritten.
    std::shared_ptr<DatabasePool> openDatabase() const;

    // Writes the payload as "Assets/<name>" (0600), replacing a file of that name. Returns false, after
    // reporting the error, when the name is not a UUID text or the file cannot be written: the caller
    // must not store a row that names a missing file.
    bool saveAsset(const QByteArray& data, const QString& name) const;

    // The bytes of "Assets/<name>", or none when the name is not a UUID text or the file is missing,
    // unreadable or not a regular file.
    std::optional<QByteArray> readAsset(const QString& name) const;

    // Removes the asset files of rows kept in the file system; other rows, names that are not UUID
    // texts and missing files are passed over.
    void deleteAssets(const QList<PasteboardItem>& items) const;

    // The path of an asset, or none when the name may not be used as one.
    std::optional<QString> assetPath(const QString& name) const;

    // The migrator shared by the file and the in-memory database: "Create Tables" (the schema), then
    // "Create Indexes" (the indexes of the program's lookups) and "Create Search Index" (the trigram index
    // of the histories' text, see HistorySearchIndex).
    static Migrator migrator();
    static void createTables(Database& db);
    static void createIndexes(Database& db);

    explicit Persistence(const QString& dataDirectory);

private:
    QString m_dataDirectory;
    QString m_databasePath;
    QString m_assetsPath;
};
