#pragma once

#include "Database/Column.h"
#include "Database/Request.h"
#include "Database/TableDescription.h"
#include "Platform/Pasteboard/PasteboardItemData.h"
#include "Store/PasteboardItem/PasteboardItem.h"

#include <QImage>
#include <QList>
#include <QTextDocument>
#include <QUrl>

#include <memory>
#include <stdexcept>
#include <vector>

class Persistence;

// Payloads above this many bytes bound for the file database are kept as asset files.
inline constexpr qsizetype maximumPayloadInRow = 100'000;

// Thrown by makePasteboardItemDrafts when a payload could not be kept as an asset file; nothing of the
// item may then be stored.
class AssetWriteError : public std::runtime_error {
public:
    // reason: the system's words for the failed write ("No space left on device").
    explicit AssetWriteError(QString reason);
    const QString& reason() const noexcept { return m_reason; }

private:
    QString m_reason;
};

// Capture side: the rows of one pasteboard item of a new copy, in the item's type order. Types the
// store never keeps are left out but still count for `index`. Large payloads go to asset files unless
// the target database is in memory. Throws AssetWriteError (after removing the files it wrote).
QList<PasteboardItem::Draft> makePasteboardItemDrafts(const PasteboardItemData& item, qint64 group,
    const QUuid& historyID, bool isInMemory, const Persistence& persistence);

// Removes the asset files that drafts made by makePasteboardItemDrafts wrote, for a capture that
// could not be stored.
void removeAssetFiles(const QList<PasteboardItem::Draft>& drafts, const Persistence& persistence);

// The payload of a stored row: its asset file's bytes when it is kept in the file system (none when
// the file is missing), else the row's data.
std::optional<QByteArray> storedPayload(const PasteboardItem& row, const Persistence& persistence);

// Write-back: one pasteboard item per group in ascending group order. An item with RTF and no plain text
// also carries the RTF's text as plain text (the rows stay as they are). The first item carries an empty
// transient marker when `transient`, and `source` under the source type when given. Also gives the
// files the rows still resolve to. Reads asset files and parses RTF: not on the interface thread.
struct PasteboardWriteBack {
    QList<PasteboardItemData> items;
    QList<QUrl> fileURLs;
};
PasteboardWriteBack makePasteboardItems(bool transient, const std::optional<QString>& source,
    const QList<PasteboardItem>& rows, const Persistence& persistence);

// Readers used by actions, cells and previews.
std::optional<QUrl> firstFileURL(const QList<PasteboardItem>& rows);
QList<QUrl> fileURLs(const QList<PasteboardItem>& rows);
std::unique_ptr<QTextDocument> rtfAttributedString(const QList<PasteboardItem>& rows, const Persistence& persistence);
QList<QImage> images(const QList<PasteboardItem>& rows, const Persistence& persistence);
std::vector<std::unique_ptr<QTextDocument>> rtfAttributedStrings(
    const QList<PasteboardItem>& rows, const Persistence& persistence);
QStringList plainTextStrings(const QList<PasteboardItem>& rows, const Persistence& persistence);

// The image of a history's rows: the first image-typed row decides alone.
std::optional<QImage> imageFromPasteboardItems(const QList<PasteboardItem>& rows, const Persistence& persistence);

// Rows of one history, ordered by group then index; and the image rows of a history.
Request pasteboardItemsOfHistory(const QUuid& historyID);
QList<Ordering> pasteboardItemOrdering();
Request imageItemsQuery(const QUuid& historyID);
