#include "HistoryPanel/HistoryPanelActions.h"

#include "Actions/FrontApplicationPaster.h"
#include "Actions/HistoryCommands.h"
#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/PasteboardType.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryTraits.h"

#include <algorithm>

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

QList<History> HistoryPanelActions::historiesWithContent(const QList<History>& histories, bool plainText) const
{
    const std::shared_ptr<DatabaseWriter> database = m_database();
    if (!database) {
        return {};
    }
    const QString stringType(PasteboardType::string);
    QList<History> kept;
    for (const History& history : histories) {
        if (plainText && !hasPlainTextForm(history.contentType)) {
            continue;
        }
        try {
            const QList<PasteboardItem> rows
                = database->read([&](Database& db) { return fetchPasteboardItems(db, history.id); });
            const bool hasContent = std::any_of(rows.cbegin(), rows.cend(),
                [&](const PasteboardItem& row) { return !plainText || row.type == stringType; });
            if (hasContent) {
                kept.append(history);
            }
        } catch (const std::exception& error) {
            qCInfo(lcInterface) << "The rows of a history to paste could not be read:" << error.what();
        }
    }
    return kept;
}

void HistoryPanelActions::paste(const QList<History>& histories, bool plainText, const Pasted& pasted)
{
    const std::shared_ptr<DatabaseWriter> database = m_database();
    const QList<History> written = historiesWithContent(histories, plainText);
    if (!database || written.isEmpty()) {
        if (pasted) {
            pasted({});
        }
        return;
    }
    const FrontApplicationPaster::WriteBack writeBack = [database, written, plainText, this] {
        return plainText ? copyAsPlainText(*database, written, m_pasteboard, m_persistence)
                         : copyToPasteboard(*database, written, m_pasteboard, m_persistence);
    };
    const auto completion = [pasted, written](PasteOutcome outcome) {
        if (pasted) {
            pasted(outcome == PasteOutcome::Pasted ? written : QList<History>());
        }
    };
    // No target: the panels never took the focus, so the keystroke goes to the active window at once.
    m_paster.paste(m_panel, std::nullopt, writeBack, completion);
}

void HistoryPanelActions::open(const QList<History>& histories, QWidget* window)
{
    if (const std::shared_ptr<DatabaseWriter> database = m_database(); database && !histories.isEmpty()) {
        openHistories(*database, window, {}, histories, m_desktop);
    }
}

void HistoryPanelActions::showInFinder(const QList<History>& histories, QWidget* window)
{
    if (const std::shared_ptr<DatabaseWriter> database = m_database(); database && !histories.isEmpty()) {
        ::showInFinder(*database, window, {}, histories, m_desktop);
    }
}

void HistoryPanelActions::remove(const QList<History>& histories)
{
    if (const std::shared_ptr<DatabaseWriter> database = m_database(); database && !histories.isEmpty()) {
        deleteHistoriesIgnoringErrors(*database, histories, m_persistence, m_favicons);
    }
}
