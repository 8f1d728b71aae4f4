#include "PasteList/PasteListActions.h"

#include "Actions/HistoryCommands.h"
#include "Actions/HistoryPaste.h"
#include "Actions/OpenWithHistories.h"
#include "Actions/OpenWithMenuLoader.h"
#include "Actions/ShareMenu.h"
#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "HistoryRow/OpenItemLookup.h"
#include "PasteList/PasteListPanel.h"
#include "PasteList/PasteListPasting.h"
#include "PasteList/PasteListView.h"
#include "Store/History/HistoryActions.h"
#include "Store/Snippet/SnippetActions.h"
#include "Widgets/ActionTargets.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/MenuHighlighting.h"
#include "Widgets/MenuPopup.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// How long hovering selects nothing after a delete, while the rows move.
constexpr auto hoverBlockAfterDelete = 500ms;

} // namespace

PasteListActions::PasteListActions(
    PasteListContext& context, PasteListPasting& pasting, std::function<bool(int row)> togglePreview, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_pasting(pasting)
    , m_togglePreview(std::move(togglePreview))
{
    makeMenu();
}

PasteListActions::~PasteListActions() = default;

void PasteListActions::makeMenu()
{
    m_menu = std::make_unique<QMenu>();
    addHistoryVerbItems(*m_menu, pasteListMenuItems(), [this](HistoryVerb verb) {
        switch (verb) {
        case HistoryVerb::Paste:
            return paste();
        case HistoryVerb::PasteAsPlainText:
            return pasteAsPlainText();
        case HistoryVerb::Open:
            return open();
        case HistoryVerb::ShowInFinder:
            return showInFinder();
        case HistoryVerb::QuickLook:
            return quickLook();
        case HistoryVerb::Share:
            return share();
        case HistoryVerb::OpenSourceURL:
            return openSourceURL();
        case HistoryVerb::Delete:
            return deleteContent();
        default:
            return; // Open With only carries the menu of applications
        }
    });
    m_validation = new ActionValidation([this](QAction& item) { return validate(item); }, this);
    m_validation->watchMenu(m_menu.get());
    m_openItem = new OpenItemLookup(m_context.services.desktop, this);
    // The applications of the targets' files are looked up as the menu opens: the item shows while they are,
    // and goes when there are none.
    m_openWithMenu = std::make_unique<QMenu>();
    m_openWith = new OpenWithMenuLoader(
        m_context.database, m_context.services.desktop, true, [this] { return historyIDs(targetHistories()); },
        &fetchHistories, {}, this);
    m_openWith->setFound([this](bool offersApplications) {
        m_offersApplications = Found{ historyIDs(targetHistories()), offersApplications };
        if (QAction* item = action(PasteListAction::OpenWith); item && !offersApplications) {
            item->setVisible(false);
        }
    });
    connect(m_openWithMenu.get(), &QMenu::aboutToShow, this, [this] { m_openWith->load(*m_openWithMenu); });
}

QAction* PasteListActions::action(PasteListAction action) const
{
    for (QAction* item : m_menu->actions()) {
        if (actionIdentifier(*item) == rawValue(action)) {
            return item;
        }
    }
    return nullptr;
}

void PasteListActions::popUp(int row, const QPoint& globalPosition)
{
    takeMenuTargets(row);
    m_menuTargets.forgetAfter(*m_menu);
    forgetLookUps();
    if (row >= 0) {
        m_context.panel.listView()->menuHighlighting().highlightRowWhileMenuShows(row, *m_menu);
    }
    popUpMenu(*m_menu, globalPosition);
}

void PasteListActions::takeMenuTargets(int clickedRow)
{
    m_menuTargets.take(clickedRow, selectedRows(*m_context.panel.listView()), [this](int row) {
        const QUuid id = m_context.model.idAt(row);
        return id.isNull() ? std::nullopt : std::optional(id);
    });
}

void PasteListActions::setClickedRow(int row)
{
    if (row < 0) {
        m_menuTargets.forget();
    } else {
        takeMenuTargets(row);
    }
}

int PasteListActions::currentRow() const
{
    if (const std::optional<QUuid>& clicked = m_menuTargets.clicked()) {
        return m_context.model.rowOf(*clicked);
    }
    const QList<int> selected = selectedRows(*m_context.panel.listView());
    return selected.isEmpty() ? -1 : selected.first();
}

QList<int> PasteListActions::targetRows(const QList<int>& selected) const
{
    if (!m_menuTargets.isHeld()) {
        return clickedOrSelectedRows(-1, selected);
    }
    QList<int> rows;
    for (const QUuid& id : m_menuTargets.targets()) {
        if (const int row = m_context.model.rowOf(id); row >= 0) {
            rows.append(row); // one gone meanwhile is no target any more
        }
    }
    return rows;
}

void PasteListActions::forgetLookUps()
{
    m_openItem->forget();
    m_openWith->forget();
    m_offersApplications.reset();
}

QList<History> PasteListActions::targetHistories() const
{
    QList<History> histories;
    for (const int row : targetRows(selectedRows(*m_context.panel.listView()))) {
        if (const PasteListItem* item = m_context.model.itemAt(row); item && item->history) {
            histories.append(*item->history);
        }
    }
    return histories;
}

PasteListActions::Targets PasteListActions::targets()
{
    const QList<int> selected = selectedRows(*m_context.panel.listView());
    m_context.state.lastSelectedRow = selected.isEmpty() ? -1 : selected.first();
    Targets targets;
    for (const int row : targetRows(selected)) {
        if (const PasteListItem* item = m_context.model.itemAt(row)) {
            if (item->history) {
                targets.histories.append(*item->history);
            } else if (item->snippet) {
                targets.snippets.append(*item->snippet);
            }
        }
    }
    return targets;
}

bool PasteListActions::validate(QAction& item)
{
    const std::optional<HistoryVerb> verb = historyVerbOf(item);
    if (!verb) {
        return true;
    }
    item.setVisible(validateRowAction(item, *verb, targets()));
    return true;
}

bool PasteListActions::validateRowAction(QAction& item, HistoryVerb verb, const Targets& targets)
{
    const QList<History>& histories = targets.histories;
    if (histories.isEmpty()) {
        return !targets.snippets.isEmpty()
            && (verb == HistoryVerb::Paste || verb == HistoryVerb::QuickLook || verb == HistoryVerb::Share);
    }
    const QList<HistoryTraits> traits = historyTraits(histories);
    HistoryVerbConditions conditions;
    if (verb == HistoryVerb::Open) {
        configureOpenItem(
            item, traits, [&] { return m_openItem->item(m_context.database, histories.first().id, item); });
    } else if (verb == HistoryVerb::OpenWith) {
        const bool holdsFiles = std::any_of(
            traits.cbegin(), traits.cend(), [](const HistoryTraits& target) { return target.fileCount > 0; });
        const bool answered = m_offersApplications && m_offersApplications->ids == historyIDs(histories);
        conditions.hasOpenWithMenu = holdsFiles && (!answered || m_offersApplications->any);
        item.setMenu(holdsFiles ? m_openWithMenu.get() : nullptr);
        if (holdsFiles && !answered) {
            m_openWith->load(*m_openWithMenu); // ready sooner than when the submenu opens
        }
    }
    return historyVerbApplies(verb, traits, conditions);
}

bool PasteListActions::handleKey(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Copy)) {
        copy();
    } else if (event.key() == Qt::Key_C && event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        copyAsPlainText();
    } else if (event.matches(QKeySequence::Delete)) {
        deleteContent();
    } else {
        return false;
    }
    return true;
}

void PasteListActions::paste()
{
    m_pasting.pasteItem(currentRow());
}

void PasteListActions::pasteAsPlainText()
{
    m_pasting.pasteHistoriesAsPlainText(targets().histories);
}

void PasteListActions::copy()
{
    copyHistories(false);
}

void PasteListActions::copyAsPlainText()
{
    copyHistories(true);
}

// The rows and asset files are read on a worker and the pasteboard written when they are back. A copy closes the
// panel at once; a copy of the plain text only once it wrote something (an image has none).
void PasteListActions::copyHistories(bool plainText)
{
    const QList<History> histories = targets().histories;
    if (histories.isEmpty()) {
        return;
    }
    if (!plainText) {
        m_context.close(PanelClosing::ReturnFocus);
    }
    runInBackground(
        this,
        [database = m_context.database,
            read = pasteboardItemsRead(histories, plainText, m_context.services.persistence)] {
            // Nothing may escape into the future: the watcher's result() would throw it on the interface thread.
            return withErrorReporting([&] { return read(*database); }).value_or(QList<HistoryPasteboardItems>());
        },
        [this, plainText](const QList<HistoryPasteboardItems>& items) {
            m_context.paster.whenCopiesTaken(this, [this, plainText, items] {
                if (writePasteboardItems(*m_context.database, items, m_context.services.pasteboard) && plainText) {
                    m_context.close(PanelClosing::ReturnFocus);
                }
            });
        });
}

void PasteListActions::open()
{
    const QList<History> histories = targets().histories;
    if (!histories.isEmpty()) {
        openHistories(
            m_context.database, &m_context.panel, [this] { m_context.close(PanelClosing::LeaveFocus); },
            historyIDs(histories), m_context.services.desktop, m_context.services.alert);
    }
}

void PasteListActions::showInFinder()
{
    const QList<History> histories = targets().histories;
    if (!histories.isEmpty()) {
        ::showInFinder(
            m_context.database, &m_context.panel, [this] { m_context.close(PanelClosing::LeaveFocus); }, histories,
            m_context.services.desktop, m_context.services.alert);
    }
}

void PasteListActions::openSourceURL()
{
    openSourceURLs(targets().histories, m_context.services.desktop);
}

void PasteListActions::share()
{
    const Targets records = targets();
    const QRect row = currentRowGlobalRect();
    if (row.isEmpty()) {
        return;
    }
    const quint64 request = ++m_shareRequest;
    if (!records.histories.isEmpty()) {
        // What histories share is read on a worker; the menu opens where the row was, once it is, unless the panel
        // was hidden or another share asked for meanwhile.
        loadShareMenu(m_context.database, historyIDs(records.histories), m_context.services.persistence,
            m_context.services.desktop, this, [this, request, row](std::unique_ptr<QMenu> menu) {
                if (request == m_shareRequest && m_context.panel.isVisible()) {
                    m_shareMenu = std::move(menu);
                    popUpMenu(*m_shareMenu, row.bottomLeft());
                }
            });
        return;
    }
    if (!records.snippets.isEmpty()) {
        QStringList texts;
        for (const SnippetSharingItem& item : snippetSharingItems(records.snippets)) {
            texts.append(item.text);
        }
        m_shareMenu = ShareMenu::make(m_context.services.desktop, {}, texts.join(u'\n'));
    } else {
        return;
    }
    popUpMenu(*m_shareMenu, row.bottomLeft());
}

void PasteListActions::deleteContent()
{
    const QList<History> histories = targets().histories;
    if (histories.isEmpty()) {
        return;
    }
    m_context.state.animatingDifference = true;
    m_context.state.isPasteListAnimating = true;
    QTimer::singleShot(hoverBlockAfterDelete, this, [this] { m_context.state.isPasteListAnimating = false; });
    deleteHistoriesIgnoringErrors(
        *m_context.database, histories, m_context.services.persistence, m_context.services.favicons);
}

// Hovering waits while the preview opens, so the pointer on its way to the preview selects no other row.
void PasteListActions::quickLook()
{
    m_context.state.previewPopoverIsAnimating = m_togglePreview(currentRow());
}

QRect PasteListActions::currentRowGlobalRect() const
{
    PasteListView* view = m_context.panel.listView();
    const QRect rect = view->visualRect(m_context.model.index(currentRow()));
    if (rect.isEmpty() || !view->viewport()->rect().intersects(rect)) {
        return {};
    }
    return QRect(view->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}
