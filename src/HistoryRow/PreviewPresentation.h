#pragma once

#include "Preview/PreviewFactory.h"

#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class DatabaseWriter;
class Desktop;
class PreviewCache;
class PreviewPopover;
class QAbstractItemView;
class QObject;

// How every list shows a history's or a snippet's preview in its popover. Previews are made off the main
// thread, so where one goes is asked only once it is made. Main thread only.

// Where a made preview goes: the row it belongs to by then and that row's rectangle in global coordinates.
struct PreviewAnchor {
    int row = -1;
    QRect rect;
};
// None: the row left the list or the screen, or the window closed, meanwhile; the preview is dropped.
using PreviewAnchorLookup = std::function<std::optional<PreviewAnchor>()>;

// A row of a list as an anchor; none for a row the list does not have.
std::optional<PreviewAnchor> previewAnchor(const QAbstractItemView& view, int row);
// Runs once the preview is on screen, with its row.
using PreviewShown = std::function<void(int row)>;

// Puts a made preview in the popover beside the anchor, on the preferred side when it fits, and remembers
// the anchor's row as the popover's index; the popover closes when the preview asks to.
void showPreviewBeside(PreviewPopover& popover, Preview preview, const PreviewAnchor& anchor, Qt::Edge edge);

// Reads the history whole and its stored rows on a worker, makes its preview with the window's cache and shows it
// where `anchor` says. Lists read only the start of each title, so what a list holds of a history (`listed`) names
// it and is previewed only when the read fails, the history is gone meanwhile, or there is no database (then
// without rows). Nothing happens once `context` is gone. The popover, the files, the cache and the desktop must
// outlive `context`.
void presentHistoryPreview(PreviewPopover& popover, const History& listed, std::shared_ptr<DatabaseWriter> reader,
    const PreviewFiles& files, PreviewCache& cache, bool previewURL, Desktop& desktop, QObject* context,
    PreviewAnchorLookup anchor, Qt::Edge edge, PreviewShown shown = {});

// The same for a snippet (never cached).
void presentSnippetPreview(PreviewPopover& popover, const Snippet& snippet, Desktop& desktop, QObject* context,
    PreviewAnchorLookup anchor, Qt::Edge edge, PreviewShown shown = {});
