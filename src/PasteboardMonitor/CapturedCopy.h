#pragma once

#include "Platform/Pasteboard/PasteboardItemData.h"
#include "Platform/Workspace/RunningApplication.h"
#include "Store/History/ContentType.h"
#include "Store/History/HistoryMetadata.h"

#include <QList>
#include <QString>

#include <optional>

// One copy as the capture stores it: the items read from a pasteboard, with everything the new history
// takes from them worked out once, before the write. It is made in two steps, so that the tick's tests
// run on the classified copy before the payloads are read: classify() decides the kind and the title,
// measure() the hash and the metadata (they read every payload and may open copied files). Made and used
// on any thread.
struct CapturedCopy {
    QList<PasteboardItemData> items;
    ContentType contentType = ContentType::Data;
    QString title;
    // The copy came from another device and belongs to the one remote-clipboard application.
    bool isRemote = false;
    // The application the copy's source entry names, to be looked for among the running ones.
    std::optional<QString> sourceBundleIdentifier;
    // Empty until measure().
    QString hash;
    HistoryMetadata metadata;

    // None for no items: there is nothing to store.
    static std::optional<CapturedCopy> classify(QList<PasteboardItemData> items);
    void measure();
    // Both steps at once.
    static std::optional<CapturedCopy> from(QList<PasteboardItemData> items);

    // Whether sourceApplication() must be given the running applications (only the main thread can ask
    // the workspace for them).
    bool needsRunningApplications(const std::optional<RunningApplication>& front) const;

    // The application the copy is attributed to: the remote-clipboard application for a copy from
    // another device, whatever is in front; else, with an application in front, the running application
    // the source entry names or the front one; else none.
    std::optional<RunningApplication> sourceApplication(
        const std::optional<RunningApplication>& front, const QList<RunningApplication>& running) const;

    // The application every copy from another device is attributed to.
    static const RunningApplication& remoteClipboardApplication();
};
