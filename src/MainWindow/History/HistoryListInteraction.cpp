/*
 * Turns the history table's user events into the list's work. Unmodified keys become verbs or
 * close the preview, and a press on a row button becomes that button's verb on the row's id.
 * Clicks in the icon strip toggle the row's preview. Drops are type-checked and handed to the
 * capture service, and the context menu goes to HistoryListMenus.
 */
#include "MainWindow/History/HistoryListInteraction.h"

#include "Extensions/PasteboardType.h"
#include "MainWindow/History/HistoryListMenus.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryListPreviewPresenter.h"
#include "MainWindow/History/HistoryListRowDelegate.h"
#include "MainWindow/History/HistoryListTargets.h"
#include "MainWindow/History/HistoryRowActions.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Platform/Pasteboard/PasteboardTypeMap.h"
#include "Widgets/KeyModifiers.h"

#include <QKeyEvent>
#include <QMimeData>

#include <utility>

namespace {

// The list takes drops of images, text, files, rich text, links and colours; anything else is refused before
// it is read.
bool offersDroppableType(const QMimeData& mimeData)
{
    // Built once, on the first call: the image types plus plain text, file URL, RTF, URL and
    // colour.
    static const QSet<QString> droppable = [] {
        QSet<QString> types(PasteboardType::imageTypes().cbegin(), PasteboardType::imageTypes().cend());
        for (const QLatin1StringView type : { PasteboardType::string, PasteboardType::fileURL, PasteboardType::rtf,
                 PasteboardType::url, PasteboardType::color }) {
            types.insert(type);
        }
        return types;
    }();
    // The drop's formats are first mapped to pasteboard types; one droppable type among them is
    // enough.
    return PasteboardTypeMap::typesOfTargets(mimeData.formats()).intersects(droppable);
}

} // namespace

HistoryListInteraction::HistoryListInteraction(const HistoryListServices& services, QWidget& view,
    HistoryTableView& table, HistoryListModel& model, HistoryListTargets& targets, HistoryListPreviewPresenter& preview,
    HistoryListMenus& menus, Handlers handlers)
    : m_services(services)
    , m_view(view)
    , m_table(table)
    , m_model(model)
    , m_targets(targets)
    , m_preview(preview)
    , m_menus(menus)
    , m_handlers(std::move(handlers))
{
}

bool HistoryListInteraction::historyTableKeyPressed(const QKeyEvent& event)
{
    // Any modifier leaves the key unhandled (false), so the table or window still gets it.
    if (!hasNoModifier(event)) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Space:
        m_handlers.perform(HistoryVerb::QuickLook);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_handlers.openOrCopy();
        return true;
    // Escape is consumed only when it closes a shown preview; otherwise it passes on.
    case Qt::Key_Escape:
        if (m_preview.isShown()) {
            m_preview.dismiss();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool HistoryListInteraction::historyTableRowActionPressed(int row, const QPoint& viewportPosition)
{
    // The number of buttons comes from the row's content type; a negative result means the
    // position hits none of them.
    const int button = historyRowButtonAt(m_table.visualRect(m_model.index(row)),
        static_cast<int>(historyRowActions(m_model.contentTypeAt(row)).size()), viewportPosition);
    if (button < 0) {
        return false;
    }
    performRowButton(row, button);
    return true;
}

void HistoryListInteraction::performRowButton(int row, int button)
{
    const QList<HistoryRowButton> buttons = historyRowActions(m_model.contentTypeAt(row));
    // An index past the row's buttons does nothing.
    if (button < buttons.size()) {
        performRowVerb(m_model.idAt(row), buttons[button].verb);
    }
}

void HistoryListInteraction::performRowVerb(const QUuid& history, HistoryVerb verb)
{
    // Nothing when the history went meanwhile: the action reads it by its id.
    if (!history.isNull() && offersHistoryVerb(verb)) {
        m_handlers.performOn(verb, { history });
    }
}

void HistoryListInteraction::historyTableClicked(int row, const QPoint& viewportPosition)
{
    const QPoint inView = m_table.viewport()->mapTo(&m_view, viewportPosition);
    // The strip spans (stripStart, stripEnd] in the view's coordinates, so the viewport point is
    // mapped first.
    const bool inStrip
        = inView.x() > HistoryListRowDelegate::stripStart && inView.x() <= HistoryListRowDelegate::stripEnd;
    const bool closedByThisClick = m_preview.wasClosedByCurrentPress();
    if (inStrip) {
        // A press that just closed this same row's preview ends here, so a second click in the
        // strip toggles it off instead of reopening it.
        if (closedByThisClick && m_preview.shownRow() == row) {
            return; // the click toggled this row's preview off
        }
        m_preview.setPreferredEdge(Qt::LeftEdge);
        m_preview.showPreview(row, Qt::LeftEdge);
    } else if (closedByThisClick) {
        // Outside the strip, a preview is shown only when this press closed one, on the preferred
        // edge or else the right.
        m_preview.showPreview(row, m_preview.preferredEdge().value_or(Qt::RightEdge)); // the preview follows the click
    }
}

bool HistoryListInteraction::historyTableAcceptsDrop(const QMimeData& mimeData)
{
    // A drop is accepted only with a capture service, no skipped type and at least one droppable
    // type.
    return static_cast<bool>(m_services.captureDrop) && !PasteboardMonitor::offersSkippedType(mimeData.formats())
        && offersDroppableType(mimeData);
}

bool HistoryListInteraction::historyTableDrop(const QMimeData& mimeData)
{
    // Checked again here, because a drop can arrive without an earlier accept check.
    if (!historyTableAcceptsDrop(mimeData)) {
        return false;
    }
    // The drop's data is read by the capture now, while it exists; classifying, hashing and storing it is the
    // capture worker's.
    return m_services.captureDrop(mimeData);
}

void HistoryListInteraction::historyTableContextMenu(const QPoint& viewportPosition)
{
    m_menus.showContextMenu(viewportPosition);
}
