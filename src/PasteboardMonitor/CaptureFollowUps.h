#pragma once

#include <QStringList>
#include <QUuid>

#include <memory>

class DatabaseWriter;

// What a new history may be enriched with after it was stored: recognised text for images and files,
// a link preview for links. Both run in the background and write back on their own; the capture never
// waits for them.
class CaptureFollowUps {
public:
    virtual ~CaptureFollowUps() = default;

    // `languages` are locale identifiers of the chosen recognition languages, in stored order.
    virtual void extractText(
        const QUuid& historyID, const QStringList& languages, std::shared_ptr<DatabaseWriter> database)
        = 0;
    virtual void fetchLinkPreview(const QUuid& historyID, std::shared_ptr<DatabaseWriter> database) = 0;
};
