/*
 * Loads the rows of the list the sidebar selects and turns them into the table's model, selection
 * and commands. reloadSnippets runs again whenever the selected list or search text it reads
 * changes; it builds a Request, and fetchSnippets starts a database observation whose results land
 * in m_fetched. applySnippetsSnapshot, observing m_fetched, pushes those rows into the model and
 * then settles two kinds of deferred selection: the one after a deletion, and a pending request.
 * Commands act on targetSnippets and write through the database writer. Their effects reach the
 * list only through that same observation, never by editing the model directly.
 */
#include "MainWindow/Snippets/List/SnippetListViewController.h"

#include "Actions/ShareMenu.h"
#include "Actions/SnippetCommands.h"
#include "Core/ErrorReporting.h"
#include "Core/Logging.h"
#include "Core/NotificationCenter.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/SearchTokens.h"
#include "MainWindow/Sidebar/RowType.h"
#include "MainWindow/Sidebar/SelectedList.h"
#include "MainWindow/Snippets/List/SnippetCellDelegate.h"
#include "MainWindow/Snippets/List/SnippetTableView.h"
#include "PasteboardMonitor/UntakenCopies.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/RecordQueries.h"
#include "Store/Snippet/SnippetActions.h"
#include "Store/Snippet/SnippetKeys.h"
#include "Store/UUIDText.h"
#include "Widgets/ActionTargets.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/LiteralText.h"
#include "Widgets/MenuHighlighting.h"
#include "Widgets/MenuPopup.h"
#include "Widgets/SymbolIcon.h"

#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The hash covers only what a row shows: the title, the first 200 characters of the text (all that
// detailText uses) and the abbreviation. An edit past the 200th character therefore leaves it
// unchanged.
DiffableListModel::RowIdentity identify(const Snippet& snippet)
{
    return { snippet.id, qHashMulti(0, snippet.title, snippet.content.left(200), snippet.abbreviation) };
}

// The unnamed int is the column, which is ignored. Any other role gets an empty QVariant.
QVariant present(const Snippet& snippet, int, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    // Accessibility and plain display read the same title, so "Untitled" is also what a screen
    // reader hears.
    case SnippetCellDelegate::TitleRole:
        return SnippetCellDelegate::titleText(snippet.title);
    case SnippetCellDelegate::DetailRole:
        return SnippetCellDelegate::detailText(snippet.content);
    // The abbreviation is capitalised here, so the delegate draws it unchanged.
    case SnippetCellDelegate::AbbreviationRole:
        return snippet.abbreviation.toUpper();
    default:
        return {};
    }
}

// Snippet rows can be dragged (onto the sidebar's folders).
class SnippetListModel final : public ItemListModel<Snippet> {
public:
    SnippetListModel()
        : ItemListModel<Snippet>(identify, present)
    {
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const Qt::ItemFlags flags = ItemListModel<Snippet>::flags(index);
        // Only real rows can be dragged; the invalid root index keeps the base flags.
        return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
    }
};

// The rows of the list "selectedList" names; none when it names no snippet list or folder.
std::optional<Request> snippetRequest(const RowType& row, const QStringList& terms)
{
    // All snippets unless narrowed; a Snippets row other than Unsorted keeps this.
    SqlExpression list = SqlExpression::all();
    if (row.kind() == RowType::Kind::Snippets) {
        if (row.snippetList() == RowType::SnippetList::Unsorted) {
            list = snippetsWithoutFolder();
        }
    } else if (row.kind() == RowType::Kind::Folders) {
        list = snippetsInFolder(row.folderRecord()->id);
    } else {
        return std::nullopt;
    }
    // For example, the Unsorted list with terms ["foo"] becomes snippetsWithoutFolder() &&
    // snippetSearchFilter(["foo"]).
    return Request(Snippet::table())
        .filter(list && snippetSearchFilter(terms))
        .order({ snippetOrdering(SnippetOrderingKey::UpdatedAt) });
}

} // namespace

SnippetListViewController::SnippetListViewController(
    SnippetListServices services, const SelectedList& selectedList, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_selectedList(selectedList)
    , m_model(std::make_unique<SnippetListModel>())
    , m_table(new SnippetTableView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    configureTableView();

    // Without a requests channel, nothing from outside can ask for a selection.
    if (m_services.requests) {
        connect(m_services.requests, &NotificationCenter::shouldSelectSnippet, this,
            &SnippetListViewController::selectSnippetIfPossible);
    }
    if (m_services.database) {
        // Folders are kept in folder order; they feed the Move to submenu and its validation.
        m_folderQuery = m_services.database->observe<QList<Folder>>(
            [](Database& db) { return fetchAll<Folder>(db, Request(Folder::table()).order({ folderOrdering() })); },
            [this](QList<Folder> folders) { m_folders = std::move(folders); });
    }
    m_applyObservation = observe([this] { applySnippetsSnapshot(); });
    m_reloadObservation = observe([this] { reloadSnippets(); });
    m_selectedSnippetObservation = observe([this] {
        // The shared ID is text. An absent or unparsable one does nothing; a readable one goes to
        // selectInMainWindow.
        const std::optional<QString> id = Shared<std::optional<QString>>(selectedSnippetIDKey).get();
        const auto uuid = id ? UUIDText::parse(*id) : std::nullopt;
        if (uuid && m_services.requests) {
            selectInMainWindow(*m_services.requests, *uuid, std::nullopt);
        }
    });
}

SnippetListViewController::~SnippetListViewController()
{
    // m_model is a member and dies before QWidget's destructor deletes the child table, so the
    // table must stop pointing at it first.
    m_table->setModel(nullptr);
}

void SnippetListViewController::configureTableView()
{
    m_table->setObjectName(QStringLiteral("SnippetTable"));
    m_table->setAccessibleName(tr("Snippets"));
    // setModel creates the selection model, so it must come before the selectionChanged connection
    // below.
    m_table->setModel(m_model.get());
    m_table->setItemDelegate(new SnippetCellDelegate(m_table));
    // The delegate gives every row the same height, which lets the view skip measuring each row.
    m_table->setUniformItemSizes(true);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // A drag carries the current selection, read as the drag starts.
    m_table->draggedSnippets = [this] { return selectedSnippets(); };
    connect(m_table, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& position) { showContextMenu(m_table->indexAt(position).row(), position); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &SnippetListViewController::publishSelection);
    makeContextMenu();
}

// MARK: Loading

void SnippetListViewController::reloadSnippets()
{
    const std::optional<RowType> selected = m_selectedList.row();
    // The old rows stay until the row resolves.
    if (!selected) {
        return; // a folder's identifier not resolved yet
    }
    const RowType& row = *selected;
    const bool listsSnippets = row.kind() == RowType::Kind::Snippets || row.kind() == RowType::Kind::Folders;
    // The search text matters (and is read, so that it re-runs this) only while snippets are listed.
    const QStringList terms
        = listsSnippets ? searchTokens(Shared<QString>(mainWindowSearchQueryKey).get()) : QStringList();
    // Rows from the previous list should not leave the new one scrolled partway down.
    if (m_model->rowCount() > 0) {
        m_table->scrollToTop();
    }
    m_listName = row.identifier();
    if (m_pendingSelection && m_pendingSelection->request.list != m_listName) {
        m_pendingSelection.reset(); // the window went on to another list
    }
    // A pending removal selection belongs to the old rows, so it is dropped here.
    m_selectAfterRemoval.reset();
    // Kinds that list no snippets give no request, and fetchSnippets then shows an empty list.
    m_request = snippetRequest(row, terms);
    fetchSnippets();
}

void SnippetListViewController::fetchSnippets()
{
    // With no query to run, the list is emptied at once: applySnippetsSnapshot then shows zero
    // rows and reports a count of 0.
    if (!m_request || !m_services.database) {
        m_snippetQuery = {};
        m_fetchedListName = m_listName;
        m_fetched.set(QList<Snippet>());
        return;
    }
    // Replacing the observation cancels the load it made, so an older search never arrives after a newer one.
    m_snippetQuery = m_services.database->observe<QList<Snippet>>(
        [request = *m_request](Database& db) { return fetchAll<Snippet>(db, request); },
        [this, list = m_listName](QList<Snippet> snippets) {
            m_fetchedListName = list;
            m_fetched.set(std::move(snippets));
        });
}

void SnippetListViewController::applySnippetsSnapshot()
{
    const std::optional<QList<Snippet>> fetched = m_fetched.get();
    // Null means rows were discarded and others are awaited. Visibility is read whenever rows are
    // waiting, so showing the window re-runs this and applies them.
    if (!fetched || !Shared<bool>(isMainWindowVisibleKey).get()) {
        return;
    }
    m_model->applyItems(*fetched);
    // Recorded only after the model holds the rows, so selectWhenListed can tell which list is
    // really on screen.
    m_appliedListName = m_fetchedListName;
    emit itemCountChanged(fetched->size());
    // Runs after the model is updated, so it sees whether the deleted rows are gone.
    selectInPlaceOfRemovedRows();
    if (m_pendingSelection && m_pendingSelection->request.list == m_appliedListName) {
        // The request is cleared before use, so a snippet missing from these rows drops it rather
        // than leaving it to wait again.
        const PendingSelection pending = *std::exchange(m_pendingSelection, std::nullopt);
        selectListedSnippet(pending.request.id, pending.style);
    }
}

void SnippetListViewController::selectSnippetIfPossible(const SelectionRequest& request)
{
    selectWhenListed(request, SelectionStyle::Reveal);
}

void SnippetListViewController::selectWhenListed(const SelectionRequest& request, SelectionStyle style)
{
    // Both names must match. For example, just after switching to folder B while A's rows are
    // still applied, m_listName is B but m_appliedListName is A, so the request waits.
    const bool showsTheList = request.list == m_listName && request.list == m_appliedListName;
    if (showsTheList && selectListedSnippet(request.id, style)) {
        return;
    }
    // A newer request replaces any earlier one.
    m_pendingSelection = PendingSelection{ request, style };
    if (showsTheList) {
        // The snippet may have been written just now, after the rows shown were fetched: the request waits for
        // rows fetched after it, never for ones already on their way.
        m_fetched.set(std::nullopt);
        fetchSnippets();
    }
}

bool SnippetListViewController::selectListedSnippet(const QUuid& id, SelectionStyle style)
{
    // rowOf gives -1 when the snippet is not listed.
    const int row = m_model->rowOf(id);
    if (row < 0) {
        return false;
    }
    const QModelIndex index = m_model->index(row);
    m_table->selectOnly(index);
    if (style == SelectionStyle::SelectOnly) {
        return true;
    }
    m_table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    emit snippetSelectedOnRequest();
    return true;
}

void SnippetListViewController::selectInPlaceOfRemovedRows()
{
    // If a deleted snippet is still found, the rows after the write have not arrived yet.
    if (!m_selectAfterRemoval || m_model->firstRowOf(m_selectAfterRemoval->removed) >= 0) {
        return; // nothing deleted, or not applied yet
    }
    const int row = std::exchange(m_selectAfterRemoval, std::nullopt)->row;
    // Only when the selection went with the deleted rows. For example, deleting rows 8 and 9 of 10
    // leaves 8 rows, so min(8, 7) selects row 7.
    if (!m_table->selectionModel()->hasSelection() && m_model->rowCount() > 0) {
        m_table->selectOnly(m_model->index(std::min(row, m_model->rowCount() - 1)));
    }
}

void SnippetListViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Where the rows begin inside the main window, for tools that drive the window from outside (when traced).
    if (!lcTrace().isDebugEnabled()) {
        return;
    }
    // Deferred to the event loop, after the show has been handled, so the mapping uses the placed
    // geometry.
    QTimer::singleShot(0, this, [this] {
        const QPoint rows = m_table->viewport()->mapTo(window(), QPoint(0, 0));
        qCDebug(lcTrace, "Snippet rows at %d,%d of the window", rows.x(), rows.y());
    });
}

// MARK: Selection

QList<Snippet> SnippetListViewController::snippetsOfRows(const QList<int>& rows) const
{
    QList<Snippet> snippets;
    for (const int row : rows) {
        // Rows without an item are skipped.
        if (const Snippet* snippet = m_model->itemAt(row)) {
            snippets.append(*snippet);
        }
    }
    return snippets;
}

QList<Snippet> SnippetListViewController::selectedSnippets() const
{
    return snippetsOfRows(selectedRows(*m_table));
}

QList<Snippet> SnippetListViewController::targetSnippets() const
{
    if (!m_menuTargets.isHeld()) {
        return selectedSnippets();
    }
    QList<Snippet> snippets;
    // Targets are held by ID, so rows that moved still resolve; snippets no longer listed are
    // skipped.
    for (const QUuid& id : m_menuTargets.targets()) {
        if (const Snippet* snippet = m_model->item(id)) {
            snippets.append(*snippet);
        }
    }
    return snippets;
}

void SnippetListViewController::publishSelection()
{
    // The shared value is set before the signal, so listeners reading it see the new selection.
    Shared<QList<Snippet>>(currentSnippetsKey).set(selectedSnippets());
    emit selectionChanged();
}

void SnippetListViewController::deselectAll()
{
    m_table->clearSelection();
}

// MARK: Commands

void SnippetListViewController::copy()
{
    copySnippets(targetSnippets());
}

void SnippetListViewController::copySelection()
{
    copySnippets(selectedSnippets());
}

void SnippetListViewController::copySnippets(const QList<Snippet>& snippets)
{
    if (!snippets.isEmpty()) {
        // The lambda copies the snippets and holds the pasteboard by reference, which the
        // services' lifetime rule covers.
        whenCopiesTaken(m_services.untakenCopies, this,
            [&pasteboard = m_services.pasteboard, snippets] { writeTransientSnippets(pasteboard, snippets); });
    }
}

void SnippetListViewController::deleteSelection()
{
    deleteSnippets(selectedSnippets());
}

void SnippetListViewController::duplicate()
{
    const QList<Snippet> targets = targetSnippets();
    if (targets.isEmpty() || !m_services.database) {
        return;
    }
    const auto copyID = withErrorReporting(
        [&] { return m_services.database->write([&](Database& db) { return duplicateSnippets(db, targets); }); });
    // Nothing is selected if the write failed (outer optional empty) or returned no ID.
    if (!copyID || !*copyID) {
        return;
    }
    // The copy reaches the list with its next rows; it is selected then, when they hold it.
    selectWhenListed(SelectionRequest{ m_listName, **copyID }, SelectionStyle::SelectOnly);
}

void SnippetListViewController::moveToFolder(const Folder& folder)
{
    const QList<Snippet> targets = targetSnippets();
    if (targets.isEmpty() || !m_services.database) {
        return;
    }
    withErrorReporting(
        [&] { m_services.database->write([&](Database& db) { moveSnippets(db, targets, folder.id); }); });
    // The selection is cleared whether or not the write succeeded.
    deselectAll();
}

void SnippetListViewController::deleteContent()
{
    deleteSnippets(targetSnippets());
}

void SnippetListViewController::deleteSnippets(const QList<Snippet>& targets)
{
    if (targets.isEmpty() || !m_services.database) {
        return;
    }
    QList<QUuid> ids;
    for (const Snippet& snippet : targets) {
        ids.append(snippet.id);
    }
    // The first listed row is recorded before the write, so once the rows without these snippets
    // arrive, that position can be reselected. Snippets not listed record nothing.
    if (const int first = m_model->firstRowOf(ids); first >= 0) {
        m_selectAfterRemoval = SelectionAfterRemoval{ ids, first };
    }
    withErrorReporting([&] { m_services.database->write([&](Database& db) { ::deleteSnippets(db, targets); }); });
}

std::unique_ptr<QMenu> SnippetListViewController::shareMenuForSelection()
{
    const QList<Snippet> selected = selectedSnippets();
    if (selected.isEmpty()) {
        return nullptr;
    }
    QStringList texts;
    for (const SnippetSharingItem& item : snippetSharingItems(selected)) {
        texts.append(item.text);
    }
    // Each snippet's text is separated from the next by a blank line.
    return ShareMenu::make(m_services.desktop, {}, texts.join(QStringLiteral("\n\n")));
}

// MARK: Menus and validation

void SnippetListViewController::makeContextMenu()
{
    m_menu = new QMenu(this);
    m_moveToMenu = new QMenu(this);
    for (const SnippetAction action : allCases<SnippetAction>()) {
        // Actions come in allCases order, with a separator placed just before Delete.
        if (action == SnippetAction::Delete) {
            m_menu->addSeparator();
        }
        QAction* item = m_menu->addAction(symbolIcon(snippetActionSymbolName(action)), snippetActionTitle(action));
        // The raw value identifies each action, so menuAction and validateMenuItem can find it
        // later.
        setActionIdentifier(*item, rawValue(action));
        switch (action) {
        case SnippetAction::Copy:
            connect(item, &QAction::triggered, this, &SnippetListViewController::copy);
            break;
        case SnippetAction::Duplicate:
            connect(item, &QAction::triggered, this, &SnippetListViewController::duplicate);
            break;
        case SnippetAction::MoveTo:
            // The submenu is filled during validation, from the current folders.
            item->setMenu(m_moveToMenu);
            break;
        case SnippetAction::Delete:
            connect(item, &QAction::triggered, this, &SnippetListViewController::deleteContent);
            break;
        }
    }
    // m_menuValidation calls validateMenuItem on the actions of m_menu.
    m_menuValidation = new ActionValidation([this](QAction& action) { return validateMenuItem(action); }, this);
    m_menuValidation->watchMenu(m_menu);
}

QAction* SnippetListViewController::menuAction(SnippetAction action) const
{
    return actionWithIdentifier(m_menu->actions(), rawValue(action));
}

void SnippetListViewController::showContextMenu(int clickedRow, const QPoint& position)
{
    // Rows are turned into IDs now, so rows moving later do not change the targets; rows without
    // an item map to none.
    m_menuTargets.take(clickedRow, selectedRows(*m_table), [this](int row) {
        const Snippet* snippet = m_model->itemAt(row);
        return snippet ? std::optional(snippet->id) : std::nullopt;
    });
    // The held targets last only as long as this menu.
    m_menuTargets.forgetAfter(*m_menu);
    if (clickedRow >= 0) {
        m_table->menuHighlighting().highlightRowWhileMenuShows(clickedRow, *m_menu);
    }
    // position is in viewport coordinates and must be mapped to global ones for the popup.
    popUpMenu(*m_menu, m_table->viewport()->mapToGlobal(position));
}

void SnippetListViewController::rebuildMoveToMenu()
{
    // Rebuilt on each validation, so the submenu always reflects m_folders as it is now.
    m_moveToMenu->clear();
    for (const Folder& folder : m_folders) {
        QAction* item = m_moveToMenu->addAction(symbolIcon(QStringLiteral("folder")), literalMenuText(folder.title));
        // The folder is captured by value, so the action still works if m_folders is replaced
        // meanwhile.
        connect(item, &QAction::triggered, this, [this, folder] { moveToFolder(folder); });
    }
}

bool SnippetListViewController::validateMenuItem(QAction& action)
{
    const std::optional<SnippetAction> snippetAction = fromRawValue<SnippetAction>(actionIdentifier(action));
    if (!snippetAction) {
        // Actions without a SnippetAction identifier are the folder items, which are always
        // allowed.
        return true; // the folders of the "Move to" submenu
    }
    const qsizetype count = targetSnippets().size();
    bool enabled = false;
    switch (*snippetAction) {
    case SnippetAction::Copy:
    case SnippetAction::Delete:
        enabled = count >= 1;
        break;
    case SnippetAction::Duplicate:
        // Duplicate needs exactly one target; with two targets, it is hidden.
        enabled = count == 1;
        break;
    case SnippetAction::MoveTo:
        enabled = count >= 1 && !m_folders.isEmpty();
        if (enabled) {
            rebuildMoveToMenu();
        }
        break;
    }
    // An item that does not apply is hidden rather than greyed out.
    action.setVisible(enabled);
    return enabled;
}

bool SnippetListViewController::validateToolbarItem(ToolbarItem item) const
{
    // With no selection, every toolbar item is disabled; with one, only the four listed below are
    // enabled.
    if (selectedSnippets().isEmpty()) {
        return false;
    }
    switch (item) {
    case ToolbarItem::New:
    case ToolbarItem::Copy:
    case ToolbarItem::Share:
    case ToolbarItem::Search:
        return true;
    default:
        return false;
    }
}
