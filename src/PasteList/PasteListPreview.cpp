#include "PasteList/PasteListPreview.h"

#include "HistoryRow/PreviewPresentation.h"
#include "PasteList/PasteListPanel.h"
#include "PasteList/PasteListView.h"
#include "Preview/PreviewCache.h"
#include "Settings/InMemoryKeys.h"
#include "SharedValues/Shared.h"
#include "Widgets/ActionTargets.h"
#include "Widgets/PreviewPopover.h"

#include <QLineEdit>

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
    // Shown at the row its record has once it is made, unless the panel closed, or the record left the list,
    // meanwhile.
    const auto anchor = [this, id = item->id()]() -> std::optional<PreviewAnchor> {
        const auto place = m_context.panel.isVisible()
            ? previewAnchor(*m_context.panel.listView(), m_context.model.rowOf(id))
            : std::nullopt;
        if (!place) {
            m_context.state.previewPopoverIsAnimating = false;
        }
        return place;
    };
    const auto shown = [this](int) { m_context.panel.listView()->setFocus(); };
    if (item->snippet) {
        presentSnippetPreview(
            *m_popover, *item->snippet, m_context.services.desktop, this, anchor, Qt::RightEdge, shown);
    } else {
        presentHistoryPreview(*m_popover, *item->history, m_context.database,
            { m_context.services.persistence, m_context.services.favicons }, PreviewCache::pasteList(), false,
            m_context.services.desktop, this, anchor, Qt::RightEdge, shown);
    }
    return true;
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
