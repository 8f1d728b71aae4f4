#include "PasteList/PasteListPasting.h"

#include "Actions/FrontApplicationPaster.h"
#include "Actions/HistoryPaste.h"
#include "HistoryRow/HistoryPresentation.h"
#include "PasteList/PasteListPanel.h"
#include "Store/History/HistoryActions.h"
#include "Store/Snippet/SnippetActions.h"

#include <utility>

namespace {

// Records a paste of the snippet once the paste wrote it; a failed write leaves its count as it was.
FrontApplicationPaster::Completion markUsedWhenWritten(
    const std::function<void(const Snippet&)>& recordUse, const Snippet& snippet)
{
    return [recordUse, snippet](PasteOutcome outcome) {
        if (outcome != PasteOutcome::NothingWritten) {
            recordUse(snippet);
        }
    };
}

} // namespace

PasteListPasting::PasteListPasting(PasteListContext& context, std::function<void(const Snippet&)> recordSnippetUse)
    : m_context(context)
    , m_recordSnippetUse(std::move(recordSnippetUse))
{
}

bool PasteListPasting::pasteItem(int row)
{
    return paste(row, false);
}

bool PasteListPasting::pasteItemAsPlainText(int row)
{
    return paste(row, true);
}

bool PasteListPasting::pasteSelectedItem(int selectedRow, bool asPlainText)
{
    return paste(selectedRow, asPlainText);
}

bool PasteListPasting::paste(int row, bool asPlainText)
{
    const PasteListItem* found = m_context.model.itemAt(row);
    if (!found) {
        return false;
    }
    const PasteListItem item = *found;
    const auto target = m_context.panel.previousWindow();
    m_context.close(PanelClosing::LeaveFocus);
    Pasteboard& pasteboard = m_context.services.pasteboard;
    if (item.history) {
        pasteHistories({ *item.history }, asPlainText, target);
    } else {
        m_context.paster.paste(AccessibilitySource::PasteList, target,
            asPlainText ? snippetPlainTextWriteBack(*item.snippet, pasteboard)
                        : snippetWriteBack(*item.snippet, pasteboard),
            markUsedWhenWritten(m_recordSnippetUse, *item.snippet));
    }
    return true;
}

bool PasteListPasting::pasteHistoriesAsPlainText(const QList<History>& histories)
{
    if (histories.isEmpty()) {
        return false;
    }
    const auto target = m_context.panel.previousWindow();
    m_context.close(PanelClosing::LeaveFocus);
    pasteHistories(histories, true, target);
    return true;
}

void PasteListPasting::pasteHistories(const QList<History>& histories, bool asPlainText, std::optional<WindowID> target)
{
    ::pasteHistories(m_context.paster, AccessibilitySource::PasteList, target, m_context.database,
        m_context.services.pasteboard, pasteboardItemsRead(histories, asPlainText, m_context.services.persistence));
}

void PasteListPasting::revealItemInMainWindow(int row)
{
    const PasteListItem* item = m_context.model.itemAt(row);
    if (!item) {
        return;
    }
    const QUrl link = item->history ? deepLink(*item->history) : item->snippet->deepLink();
    m_context.close(PanelClosing::LeaveFocus);
    if (m_context.services.openOwnLink) {
        m_context.services.openOwnLink(link);
    }
}

void PasteListPasting::didClickRow(int row, Qt::KeyboardModifiers modifiers)
{
    const bool shiftOrAlt = modifiers & (Qt::ShiftModifier | Qt::AltModifier);
    if (shiftOrAlt) {
        pasteItemAsPlainText(row);
    } else if (modifiers.testFlag(Qt::ControlModifier)) {
        revealItemInMainWindow(row);
    } else {
        pasteItem(row);
    }
}
