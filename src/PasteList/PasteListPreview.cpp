#include "PasteList/PasteListPreview.h"

#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "PasteList/PasteListPanel.h"
#include "PasteList/PasteListView.h"
#include "Preview/PreviewCache.h"
#include "Preview/PreviewFactory.h"
#include "Settings/InMemoryKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryActions.h"
#include "Widgets/ActionTargets.h"
#include "Widgets/PreviewPopover.h"

#include <QLineEdit>

#include <exception>

PasteListPreview::PasteListPreview(PasteListContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_popover(std::make_unique<PreviewPopover>(&context.panel))
{
    m_follow.setSingleShot(true);
    m_follow.setInterval(followDelayMilliseconds);
    connect(&m_follow, &QTimer::timeout, this, [this] {
        m_context.panel.listView()->scrollTo(m_context.model.index(m_followRow));
        toggle(m_followRow);
    });
    connect(m_popover.get(), &PreviewPopover::shown, this, [this] {
        QTimer::singleShot(hoverBlockMilliseconds, this, [this] { m_context.state.previewPopoverIsAnimating = false; });
    });
    connect(m_popover.get(), &PreviewPopover::closed, this,
        [this](PreviewPopover::CloseReason reason) { popoverClosed(reason); });
}

PasteListPreview::~PasteListPreview() = default;

bool PasteListPreview::toggle(int row)
{
    if (m_popover->isShown() && m_popover->index() == row) {
        m_popover->dismiss();
        return false;
    }
    const PasteListItem* item = m_context.model.itemAt(row);
    PasteListView* view = m_context.panel.listView();
    const QRect rect = item ? view->visualRect(m_context.model.index(row)) : QRect();
    if (!item || rect.isEmpty() || !view->viewport()->rect().intersects(rect)) {
        return false;
    }
    auto done = [this, row](Preview preview) { show(row, std::move(preview)); };
    if (item->snippet) {
        makeSnippetPreview(*item->snippet, m_context.services.desktop, this, std::move(done));
        return true;
    }
    QList<PasteboardItem> rows;
    try {
        rows = m_context.database.read([&](Database& db) { return fetchPasteboardItems(db, item->history->id); });
    } catch (const std::exception& error) {
        qCWarning(lcInterface) << "A preview is made without the copy's stored items:" << error.what();
    }
    makeHistoryPreview(
        *item->history, rows, PreviewCache::pasteList(), false, m_context.services.desktop, this, std::move(done));
    return true;
}

void PasteListPreview::show(int row, Preview preview)
{
    PasteListView* view = m_context.panel.listView();
    const QRect rect = view->visualRect(m_context.model.index(row));
    if (!m_context.panel.isVisible() || rect.isEmpty()) {
        m_context.state.previewPopoverIsAnimating = false;
        return; // the panel closed, or the row went, while the preview was being made
    }
    connect(preview.controller.get(), &PreviewController::closeRequested, m_popover.get(),
        [this] { m_popover->dismiss(); });
    m_popover->setContentSize(preview.size);
    m_popover->setContentWidget(preview.controller.release());
    m_popover->setIndex(row);
    m_popover->showRelativeTo(QRect(view->viewport()->mapToGlobal(rect.topLeft()), rect.size()), Qt::RightEdge);
    view->setFocus();
}

void PasteListPreview::selectionChanged()
{
    const QList<int> selected = selectedRows(*m_context.panel.listView());
    if (!m_popover->isShown() || selected.isEmpty()) {
        return;
    }
    m_followRow = selected.first();
    m_follow.start();
}

void PasteListPreview::popoverClosed(PreviewPopover::CloseReason reason)
{
    m_follow.stop();
    m_popover->takeContentWidget();
    if (reason == PreviewPopover::CloseReason::OwnerHidden) {
        return;
    }
    if (!Shared<QString>(pasteListQueryKey).get().isEmpty()) {
        QLineEdit* field = m_context.panel.searchField();
        field->setFocus();
        field->deselect();
        field->end(false);
    }
}
