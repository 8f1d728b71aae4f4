#pragma once

#include "Store/PasteboardItem/PasteboardItem.h"

#include <QList>
#include <QUuid>

class FaviconFiles;
class Persistence;

// The files that belonged to deleted histories: the asset files of their large payloads, their favicon files
// and the images this run wrote to share them. Deleting the rows and removing the files are two steps so that
// files go only once the deletion has committed; a rolled-back deletion must leave every file its rows still name.
class DeletedHistoryFiles {
public:
    DeletedHistoryFiles() = default;
    DeletedHistoryFiles(QList<PasteboardItem> assetRows, QList<QUuid> historyIDs);

    // Rows kept in the file system, and the deleted histories.
    const QList<PasteboardItem>& assetRows() const { return m_assetRows; }
    const QList<QUuid>& historyIDs() const { return m_historyIDs; }
    bool isEmpty() const { return m_assetRows.isEmpty() && m_historyIDs.isEmpty(); }

    // Adds the files of another deletion, for callers that delete in several steps before committing.
    void append(const DeletedHistoryFiles& other);

    // Removes the asset files from the asset folder of `persistence`, the histories' favicons from the favicon
    // folder and the images shared from them from the persistence's shared images; missing ones and ones that
    // cannot be removed are passed over.
    void remove(const Persistence& persistence, const FaviconFiles& favicons) const;

private:
    QList<PasteboardItem> m_assetRows;
    QList<QUuid> m_historyIDs;
};
