#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The "Favicons" folder in the data folder: one file per history whose link preview found an icon,
// named by the history's id as upper-case UUID text, holding the icon's bytes as downloaded.
// Names that are not UUID texts are never used as paths.
class FaviconFiles {
public:
    // The process's favicon folder, the one main installed (see StoreInstances).
    static FaviconFiles& shared();
    explicit FaviconFiles(const QString& directory);

    QString directory() const { return m_directory; }

    // Writes the file (0600), replacing one of that name. Returns false, after reporting the error,
    // when the folder or the file cannot be written.
    bool saveFavicon(const QByteArray& bytes, const QString& name) const;

    // The bytes of the file, or none when it is missing, unreadable or not a regular file.
    std::optional<QByteArray> faviconData(const QString& name) const;

    // Removes the files; missing ones are passed over.
    void deleteFavicons(const QStringList& names) const;

private:
    std::optional<QString> pathFor(const QString& name) const;

    QString m_directory;
};
