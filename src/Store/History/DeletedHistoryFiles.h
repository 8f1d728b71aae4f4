#pragma once

#include "Store/PasteboardItem/PasteboardItem.h"

#include <QList>
#include <QStringList>

class FaviconFiles;
class Persistence;

// The files that belonged to deleted histories: the asset files of their large payloads, their favicon files
// and the images written to share them. Deleting the rows and removing the files are two steps so that files
// go only once the deletion has committed; a rolled-back deletion must leave every file its rows still name.
class DeletedHistoryFiles {
public:
    DeletedHistoryFiles() = default;
    DeletedHistoryFiles(QList<PasteboardItem> assetRows, QStringList faviconNames);

    // Rows kept in the file system, and the favicon names: the deleted histories' ids as upper-case UUID texts.
    const QList<PasteboardItem>& assetRows() const { return m_assetRows; }
    const QStringList& faviconNames() const { return m_faviconNames; }
    bool isEmpty() const { return m_assetRows.isEmpty() && m_faviconNames.isEmpty(); }

    // Adds the files of another deletion, for callers that delete in several steps before committing.
    void append(const DeletedHistoryFiles& other);

    // Removes the files from the asset folder of `persistence`, the favicon folder and the shared images'
    // folder; missing ones and ones that cannot be removed are passed over.
    void remove(const Persistence& persistence, const FaviconFiles& favicons) const;

private:
    QList<PasteboardItem> m_assetRows;
    QStringList m_faviconNames;
};
