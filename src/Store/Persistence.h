#pragma once

#include "Store/SharedImageFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Where the program keeps its data: the database "db.sqlite" (its schema and opening are StoreSchema's) and
// the "Assets" folder of large payloads, both in the data folder (~/.local/share/Quorvane); and the images written
// to share histories, in a folder of their own given with it (see SharedImageFiles).
class Persistence {
public:
    // The process's persistence, the one main installed (see StoreInstances).
    static Persistence& shared();

    QString dataDirectory() const { return m_dataDirectory; }
    QString databasePath() const { return m_databasePath; }
    QString assetsPath() const { return m_assetsPath; }
    const SharedImageFiles& sharedImages() const { return *m_sharedImages; }

    // Writes the payload as "Assets/<name>" (0600), replacing a file of that name. Returns false, after
    // reporting the error with the system's reason (also given in `failure`), when the name is not a UUID text
    // or the file cannot be written: the caller must not store a row that names a missing file.
    bool saveAsset(const QByteArray& data, const QString& name, QString* failure = nullptr) const;

    // The bytes of "Assets/<name>", or none when the name is not a UUID text or the file is missing,
    // unreadable or not a regular file.
    virtual std::optional<QByteArray> readAsset(const QString& name) const;

    // Removes the asset files of these names; names that are not UUID texts and missing files are passed
    // over.
    void deleteAssets(const QStringList& names) const;

    // The path of an asset, or none when the name may not be used as one.
    std::optional<QString> assetPath(const QString& name) const;

    Persistence(const QString& dataDirectory, const QString& sharedImagesDirectory);
    virtual ~Persistence() = default;

private:
    QString m_dataDirectory;
    QString m_databasePath;
    QString m_assetsPath;
    // One record of the shared images for every copy, since copies stand for the same folders.
    std::shared_ptr<const SharedImageFiles> m_sharedImages;
};
