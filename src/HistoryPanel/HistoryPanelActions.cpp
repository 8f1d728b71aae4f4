#include "HistoryPanel/HistoryPanelActions.h"

#include "Actions/FrontApplicationPaster.h"
#include "Actions/HistoryCommands.h"
#include "Actions/HistoryPaste.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/PasteboardType.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryTraits.h"

HistoryPanelActions::HistoryPanelActions(DatabaseSource database, Pasteboard& pasteboard, Desktop& desktop,
    FrontApplicationPaster& paster, AccessibilitySource panel, const Persistence& persistence,
    const FaviconFiles& favicons)
    : m_database(std::move(database))
    , m_pasteboard(pasteboard)
    , m_desktop(desktop)
    , m_paster(paster)
    , m_panel(panel)
    , m_persistence(persistence)
    , m_favicons(favicons)
{
}

void HistoryPanelActions::paste(const QList<History>& histories, bool plainText, const Pasted& pasted)
{
    // No target: the panels never took the focus, so the keystroke goes to the active window at once.
    pasteHistories(m_paster, m_panel, std::nullopt, m_database(), m_pasteboard,
        pasteboardItemsRead(histories, plainText, m_persistence),
        [pasted](PasteOutcome outcome, const QList<History>& written) {
            if (pasted) {
                pasted(outcome == PasteOutcome::Pasted ? written : QList<History>());
            }
        });
}

void HistoryPanelActions::open(const QList<History>& histories, QWidget* window)
{
    if (const std::shared_ptr<DatabaseWriter> database = m_database(); database && !histories.isEmpty()) {
        openHistories(database, window, {}, historyIDs(histories), m_desktop);
    }
}

void HistoryPanelActions::showInFinder(const QList<History>& histories, QWidget* window)
{
    if (const std::shared_ptr<DatabaseWriter> database = m_database(); database && !histories.isEmpty()) {
        ::showInFinder(database, window, {}, histories, m_desktop);
    }
}

void HistoryPanelActions::remove(const QList<History>& histories)
{
    if (const std::shared_ptr<DatabaseWriter> database = m_database(); database && !histories.isEmpty()) {
        deleteHistoriesIgnoringErrors(*database, histories, m_persistence, m_favicons);
    }
}
