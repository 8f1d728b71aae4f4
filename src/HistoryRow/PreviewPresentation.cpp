#include "HistoryRow/PreviewPresentation.h"

#include "Core/BackgroundWork.h"
#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Store/History/HistoryActions.h"
#include "Widgets/PreviewPopover.h"

#include <QAbstractItemView>

#include <exception>

namespace {

struct PreviewRead {
    History history;
    QList<PasteboardItem> items;
};

// On a worker: the reads a preview needs before it is built.
PreviewRead readForPreview(DatabaseWriter* reader, const History& listed)
{
    if (!reader) {
        return { listed, {} };
    }
    try {
        return reader->read([&](Database& db) {
            return PreviewRead{ fetchHistory(db, listed.id).value_or(listed), fetchPasteboardItems(db, listed.id) };
        });
    } catch (const std::exception& error) {
        qCInfo(lcInterface) << "A preview is made without the history's stored rows:" << error.what();
        return { listed, {} };
    }
}

std::function<void(Preview)> showWhereAnchored(
    PreviewPopover& popover, PreviewAnchorLookup anchor, Qt::Edge edge, PreviewShown shown)
{
    return [&popover, anchor = std::move(anchor), edge, shown = std::move(shown)](Preview preview) {
        const std::optional<PreviewAnchor> place = anchor ? anchor() : std::nullopt;
        if (!place) {
            return;
        }
        showPreviewBeside(popover, std::move(preview), *place, edge);
        if (shown) {
            shown(place->row);
        }
    };
}

} // namespace

std::optional<PreviewAnchor> previewAnchor(const QAbstractItemView& view, int row)
{
    const QModelIndex index = view.model() ? view.model()->index(row, 0) : QModelIndex();
    const QRect rect = index.isValid() ? view.visualRect(index) : QRect();
    if (rect.isEmpty()) {
        return std::nullopt;
    }
    return PreviewAnchor{ row, QRect(view.viewport()->mapToGlobal(rect.topLeft()), rect.size()) };
}

void showPreviewBeside(PreviewPopover& popover, Preview preview, const PreviewAnchor& anchor, Qt::Edge edge)
{
    QObject::connect(
        preview.controller.get(), &PreviewController::closeRequested, &popover, [&popover] { popover.dismiss(); });
    // From the views the preview shows, which know the fonts and insets they draw with.
    popover.setContentSize(preview.controller->sizeHint());
    popover.setContentWidget(preview.controller.release());
    popover.setIndex(anchor.row);
    popover.showRelativeTo(anchor.rect, edge);
}

void presentHistoryPreview(PreviewPopover& popover, const History& listed, std::shared_ptr<DatabaseWriter> reader,
    const PreviewFiles& files, PreviewCache& cache, bool previewURL, Desktop& desktop, QObject* context,
    PreviewAnchorLookup anchor, Qt::Edge edge, PreviewShown shown)
{
    runInBackground(
        context, [reader = std::move(reader), listed] { return readForPreview(reader.get(), listed); },
        [files, &cache, previewURL, &desktop, context,
            show = showWhereAnchored(popover, std::move(anchor), edge, std::move(shown))](const PreviewRead& read) {
            makeHistoryPreview(read.history, read.items, files, cache, previewURL, desktop, context, show);
        });
}

void presentSnippetPreview(PreviewPopover& popover, const Snippet& snippet, Desktop& desktop, QObject* context,
    PreviewAnchorLookup anchor, Qt::Edge edge, PreviewShown shown)
{
    makeSnippetPreview(
        snippet, desktop, context, showWhereAnchored(popover, std::move(anchor), edge, std::move(shown)));
}
