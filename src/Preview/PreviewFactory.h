#pragma once

#include "Preview/PreviewController.h"

#include <QList>
#include <QSize>

#include <functional>
#include <memory>

class Desktop;
class FaviconFiles;
class Persistence;
class PreviewCache;
class QObject;

// Where a history's preview reads the files of its payloads and its page icon.
struct PreviewFiles {
    const Persistence& persistence;
    const FaviconFiles& favicons;
};

// A preview ready to be shown: the controller, owned by the caller, usually handed to a PreviewPopover sized
// from the controller's sizeHint.
struct Preview {
    std::unique_ptr<PreviewController> controller;
};

// Makes a history's preview: from the cache when it has the history, else built on a worker thread (files
// read, images decoded, RTF parsed there) and then kept in the cache. `done` runs on the main thread, on a
// later turn of the event loop, and not at all when `context` is gone by then. The items are the history's
// pasteboard rows as the caller read them; payloads kept in files are read through the persistence, page icons
// from the favicon files. The cache and the desktop must outlive `context`.
void makeHistoryPreview(const History& history, const QList<PasteboardItem>& items, const PreviewFiles& files,
    PreviewCache& cache, bool previewURL, Desktop& desktop, QObject* context, std::function<void(Preview)> done);

// The same for a snippet, never cached.
void makeSnippetPreview(const Snippet& snippet, Desktop& desktop, QObject* context, std::function<void(Preview)> done);
