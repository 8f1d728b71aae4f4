#include "PasteList/PasteListActions.h"

#include "Actions/HistoryCommands.h"
#include "Actions/OpenWithHistories.h"
#include "Actions/ShareMenu.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/LenientURL.h"
#include "PasteList/PasteListPanel.h"
#include "PasteList/PasteListPasting.h"
#include "PasteList/PasteListView.h"
#include "Store/History/HistoryActions.h"
#include "Store/Snippet/SnippetActions.h"
#include "Widgets/ActionTargets.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/MenuHighlighting.h"
#include "Widgets/SymbolIcon.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// How long hovering selects nothing after a delete, while the rows move.
constexpr auto hoverBlockAfterDelete = 500ms;

template <typename Predicate> bool anyOf(const QList<History>& histories, Predicate predicate)
{
    return std::any_of(histories.cbegin(), histories.cend(), predicate);
}

bool hasType(const History& history, std::initializer_list<ContentType> types)
{
    return std::find(types.begin(), types.end(), history.contentType) != types.end();
}

bool hasWebSourceURL(const History& history)
{
    const auto url = history.metadata.sourceURL ? lenientURL(*history.metadata.sourceURL) : std::nullopt;
    const QString scheme = url ? url->scheme().toLower() : QString();
    return scheme == u"http" || scheme == u"https";
}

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
    for (const PasteListAction action : allCases<PasteListAction>()) {
        if (action == PasteListAction::OpenSourceURL || action == PasteListAction::Delete) {
            m_menu->addSeparator();
        }
        QAction* item = m_menu->addAction(symbolIcon(symbolName(action)), title(action));
        setActionIdentifier(*item, rawValue(action));
        connect(item, &QAction::triggered, this, [this, action] {
            switch (action) {
            case PasteListAction::Paste:
                return paste();
            case PasteListAction::PasteAsPlainText:
                return pasteAsPlainText();
            case PasteListAction::Open:
                return open();
            case PasteListAction::OpenWith:
                return; // the item only carries the menu of applications
            case PasteListAction::ShowInFinder:
                return showInFinder();
            case PasteListAction::QuickLook:
                return quickLook();
            case PasteListAction::Share:
                return share();
            case PasteListAction::OpenSourceURL:
                return openSourceURL();
            case PasteListAction::Delete:
                return deleteContent();
            }
        });
    }
    m_validation = new ActionValidation([this](QAction& item) { return validate(item); }, this);
    m_validation->watchMenu(m_menu.get());
    // The chosen item runs after the menu hid; the row it was opened on is forgotten after that.
    connect(m_menu.get(), &QMenu::aboutToHide, this,
        [this] { QTimer::singleShot(0, this, [this] { m_clickedRow = -1; }); });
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
    m_clickedRow = row;
    if (row >= 0) {
        m_context.panel.listView()->menuHighlighting().highlightRowWhileMenuShows(row, *m_menu);
    }
    m_menu->popup(globalPosition);
}

int PasteListActions::currentRow() const
{
    if (m_clickedRow >= 0) {
        return m_clickedRow;
    }
    const QList<int> selected = selectedRows(*m_context.panel.listView());
    return selected.isEmpty() ? -1 : selected.first();
}

PasteListActions::Targets PasteListActions::targets()
{
    const QList<int> selected = selectedRows(*m_context.panel.listView());
    m_context.state.lastSelectedRow = selected.isEmpty() ? -1 : selected.first();
    Targets targets;
    for (const int row : clickedOrSelectedRows(m_clickedRow, selected)) {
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
    const auto action = fromRawValue<PasteListAction>(actionIdentifier(item));
    if (!action) {
        return true;
    }
    item.setVisible(validateRowAction(item, *action, targets()));
    return true;
}

bool PasteListActions::validateRowAction(QAction& item, PasteListAction action, const Targets& targets)
{
    const QList<History>& histories = targets.histories;
    if (histories.isEmpty()) {
        return !targets.snippets.isEmpty()
            && (action == PasteListAction::Paste || action == PasteListAction::QuickLook
                || action == PasteListAction::Share);
    }
    switch (action) {
    case PasteListAction::Paste:
    case PasteListAction::QuickLook:
    case PasteListAction::Delete:
        return true;
    case PasteListAction::PasteAsPlainText:
        return anyOf(histories, [](const History& h) {
            return hasType(h, { ContentType::PlainText, ContentType::URL, ContentType::RTF, ContentType::Color });
        });
    case PasteListAction::Open:
        configureOpenItem(item, histories);
        return anyOf(histories, [](const History& h) { return hasType(h, { ContentType::URL, ContentType::File }); });
    case PasteListAction::OpenWith:
        configureOpenWithItem(item, histories);
        return item.menu() != nullptr;
    case PasteListAction::ShowInFinder:
        return anyOf(histories, [](const History& h) { return h.contentType == ContentType::File; });
    case PasteListAction::Share:
        return anyOf(histories, [](const History& h) {
            return hasType(h,
                { ContentType::PlainText, ContentType::URL, ContentType::RTF, ContentType::Image, ContentType::File });
        });
    case PasteListAction::OpenSourceURL:
        return anyOf(histories, hasWebSourceURL);
    }
    return false;
}

// The item names the application that opens a single link or file; for anything else it is plain "Open"
// again, whatever the previous target made of it.
void PasteListActions::configureOpenItem(QAction& item, const QList<History>& histories)
{
    const bool single = histories.size() == 1
        && (histories.first().contentType != ContentType::File
            || histories.first().metadata.files.value_or(QStringList()).size() == 1);
    if (single) {
        const OpenWith::OpenItem open
            = configureOpenMenuItem(histories.first(), m_context.database, m_context.services.desktop);
        item.setText(open.title);
        item.setIcon(open.icon);
    } else {
        item.setText(title(PasteListAction::Open));
        item.setIcon(symbolIcon(symbolName(PasteListAction::Open)));
    }
}

void PasteListActions::configureOpenWithItem(QAction& item, const QList<History>& histories)
{
    DatabaseWriter& database = m_context.database;
    Desktop& desktop = m_context.services.desktop;
    std::unique_ptr<QMenu> menu = openWithMenu(
        [&database, &desktop, histories](
            const DesktopApplication& application) { openWithApplication(application, database, histories, desktop); },
        database, true, histories, desktop);
    item.setMenu(menu.get());
    m_openWithMenu = std::move(menu);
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
    const QList<History> histories = targets().histories;
    if (histories.isEmpty()) {
        return;
    }
    copyToPasteboard(m_context.database, histories, m_context.services.pasteboard, m_context.services.persistence);
    m_context.close(PanelClosing::ReturnFocus);
}

void PasteListActions::copyAsPlainText()
{
    const QList<History> histories = targets().histories;
    if (!histories.isEmpty()
        && ::copyAsPlainText(
            m_context.database, histories, m_context.services.pasteboard, m_context.services.persistence)) {
        m_context.close(PanelClosing::ReturnFocus);
    }
}

void PasteListActions::open()
{
    const QList<History> histories = targets().histories;
    if (!histories.isEmpty()) {
        openHistories(
            m_context.database, &m_context.panel, [this] { m_context.close(PanelClosing::LeaveFocus); }, histories,
            m_context.services.desktop, m_context.services.alert);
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
    if (!records.histories.isEmpty()) {
        m_shareMenu = shareMenu(sharingItems(m_context.database, records.histories, m_context.services.persistence),
            m_context.services.desktop);
    } else if (!records.snippets.isEmpty()) {
        QStringList texts;
        for (const SnippetSharingItem& item : snippetSharingItems(records.snippets)) {
            texts.append(item.text);
        }
        m_shareMenu = ShareMenu::make(m_context.services.desktop, {}, texts.join(u'\n'));
    } else {
        return;
    }
    m_shareMenu->popup(row.bottomLeft());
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
        m_context.database, histories, m_context.services.persistence, m_context.services.favicons);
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
