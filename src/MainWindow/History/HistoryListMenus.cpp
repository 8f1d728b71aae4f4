/*
 * Owns the history list's context, Open With, Convert to Snippet and share menus, and validates
 * every item carrying a history verb. Validation works from the targets' traits held by
 * HistoryListTargets, so an item's visibility and enabled state are decided without reading
 * histories. Open With applications and the Open item's title are looked up by loaders as menus
 * open, and share menus by the performer. Request counters and QPointer guards drop answers that
 * come back late. Folders come from a database observation kept in m_folders.
 */
#include "MainWindow/History/HistoryListMenus.h"

#include "Actions/OpenWithMenuLoader.h"
#include "Database/DatabaseWriter.h"
#include "HistoryRow/OpenItemLookup.h"
#include "MainWindow/History/HistoryActionPerformer.h"
#include "MainWindow/History/HistoryContextMenu.h"
#include "MainWindow/History/HistoryListTargets.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/History/HistoryValidation.h"
#include "Store/History/HistoriesByID.h"
#include "Store/RecordQueries.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/LiteralText.h"
#include "Widgets/MenuHighlighting.h"
#include "Widgets/MenuMadeOnShow.h"
#include "Widgets/MenuPopup.h"
#include "Widgets/SymbolIcon.h"

#include <QMenu>
#include <QPointer>

#include <algorithm>

#include <utility>

namespace {

QList<Folder> fetchFolders(Database& db)
{
    // Folders are read in folderOrdering's order, which is the order of Convert to Snippet's
    // submenu.
    return fetchAll<Folder>(db, Request(Folder::table()).order({ folderOrdering() }));
}

} // namespace

HistoryListMenus::HistoryListMenus(const HistoryListServices& services, HistoryTableView& table,
    HistoryListTargets& targets, HistoryActionPerformer& performer, Handlers handlers, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_table(table)
    , m_targets(targets)
    , m_performer(performer)
    , m_handlers(std::move(handlers))
    , m_contextMenu(makeHistoryContextMenu(m_handlers.perform))
    , m_openWithMenu(std::make_unique<QMenu>())
{
    // Each item of the context menu is validated through validateAction.
    m_validation = new ActionValidation([this](QAction& action) { return validateAction(action); }, this);
    m_validation->watchMenu(m_contextMenu.get());
    // The applications are those of the targets (the default one is the Open item's), looked up as the context
    // menu opens and again each time the submenu opens after it hid.
    const auto fetch
        = [](DatabaseWriter& database, const QList<QUuid>& ids) { return fetchHistoriesByID(&database, ids); };
    // The context loader reads the menu's targets; the selection loader below reads the selected
    // rows' ids.
    m_contextOpenWith = new OpenWithMenuLoader(
        m_services.database, m_services.desktop, false, [this] { return m_targets.targetIDs(); }, fetch,
        &markAsSubmenuItems, this);
    m_selectionOpenWith = new OpenWithMenuLoader(
        m_services.database, m_services.desktop, true, [this] { return m_targets.idsAtRows(m_targets.selectedRows()); },
        fetch, &markAsSubmenuItems, this);
    m_openItem = new OpenItemLookup(m_services.desktop, this);
    // The Open item is retitled only while the targets are exactly that one history.
    m_openItem->retitleOnlyWhile([this](const QUuid& id) { return m_targets.targetIDs() == QList<QUuid>{ id }; });
    connect(m_openWithMenu.get(), &QMenu::aboutToShow, this, [this] { m_contextOpenWith->load(*m_openWithMenu); });
    // Forgetting on hide makes the next opening look the applications up again.
    connect(m_openWithMenu.get(), &QMenu::aboutToHide, m_contextOpenWith, &OpenWithMenuLoader::forget);
    // Without a database nothing is observed: m_folders stays empty, so Convert to Snippet gets no
    // submenu.
    if (m_services.database) {
        m_folderQuery = m_services.database->observe<QList<Folder>>(
            fetchFolders, [this](QList<Folder> folders) { m_folders = std::move(folders); });
    }
}

HistoryListMenus::~HistoryListMenus() = default;

void HistoryListMenus::showContextMenu(const QPoint& viewportPosition)
{
    const QModelIndex index = m_table.indexAt(viewportPosition);
    // -1 when the point is on no row; the targets are then the selection.
    const int row = index.isValid() ? index.row() : -1;
    QMenu& menu = *m_contextMenu;
    m_targets.takeMenuTargets(row, menu);
    m_openItem->forget(); // named again for each menu, so that an edited link is not named after its old application
    m_contextOpenWith->forget();
    // Loaded early only when some target holds files.
    if (conditions(m_targets.targetTraits()).hasOpenWithMenu) {
        m_contextOpenWith->load(*m_openWithMenu); // ready sooner than when the submenu opens
    }
    m_table.menuHighlighting().highlightRowWhileMenuShows(row, menu);
    popUpMenu(menu, m_table.viewport()->mapToGlobal(viewportPosition));
}

void HistoryListMenus::showShareMenu(const QList<QUuid>& targets, const QUuid& anchor)
{
    // Each request takes a new number; an answer whose number is no longer the latest is dropped.
    const quint64 request = ++m_shareRequest;
    m_performer.makeShareMenu(targets, [this, request, anchor](std::unique_ptr<QMenu> menu) {
        if (!menu || request != m_shareRequest) {
            return; // nothing to share, or another share menu was asked for since
        }
        // Placed below the row where it is now: rows may have come or gone while the histories were read.
        const QRect rect = m_table.visualRect(m_table.model()->index(m_targets.rowOf(anchor), 0));
        // Kept as a member so the menu lives while shown; the next share menu replaces and
        // destroys it.
        m_shareMenu = std::move(menu);
        popUpMenu(*m_shareMenu, m_table.viewport()->mapToGlobal(rect.isValid() ? rect.bottomLeft() : QPoint()));
    });
}

HistoryVerbConditions HistoryListMenus::conditions(const QList<HistoryTraits>& targets) const
{
    // Whether applications can open the files is learnt when the Open With menu opens: it reads them.
    const bool holdsFiles = std::any_of(
        targets.cbegin(), targets.cend(), [](const HistoryTraits& target) { return target.fileCount > 0; });
    // canPaste holds only when the service is set and answers true; canEdit only when an edit
    // service is set.
    return { .canPaste = m_services.canPaste && m_services.canPaste(),
        .canEdit = static_cast<bool>(m_services.edit),
        .hasOpenWithMenu = holdsFiles };
}

bool HistoryListMenus::validateAction(QAction& action)
{
    if (isSubmenuItem(action)) {
        // Submenu items keep the state they were made with, instead of being judged as history
        // verbs.
        return submenuItemEnabled(action);
    }
    const std::optional<HistoryVerb> named = historyListVerb(actionIdentifier(action));
    if (!named) {
        // Items without a history verb identifier are disabled.
        return false;
    }
    const HistoryVerb verb = *named;
    const bool contextItem = isHistoryContextItem(action);
    const QList<HistoryTraits>& targets = m_targets.targetTraits();
    const HistoryVerbConditions verbConditions = conditions(targets);
    if (verb == HistoryVerb::OpenWith && verbConditions.hasOpenWithMenu) {
        action.setMenu(m_openWithMenu.get());
    }
    if (verb == HistoryVerb::ConvertToSnippet) {
        // Rebuilt on every validation from the current folders, which destroys the menu made
        // before.
        m_folderMenu = makeFolderMenu();
        action.setMenu(m_folderMenu.get());
    }
    if (verb == HistoryVerb::Open && contextItem) {
        configureOpenItem(action, targets, [&] { return openItem(action); });
    }
    const bool enabled = historyVerbApplies(verb, targets, verbConditions);
    // Context items that do not apply are hidden; any other item is only disabled.
    action.setVisible(!contextItem || enabled);
    return enabled;
}

OpenWith::OpenItem HistoryListMenus::openItem(QAction& action)
{
    // With no targets, value(0) gives a null id.
    return m_openItem->item(m_services.database, m_targets.targetIDs().value(0), action);
}

std::unique_ptr<QMenu> HistoryListMenus::makeFolderMenu()
{
    // Null detaches the submenu when there are no folders.
    if (m_folders.isEmpty()) {
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>();
    for (const Folder& folder : std::as_const(m_folders)) {
        QAction* item = menu->addAction(symbolIcon(QStringLiteral("folder")), literalMenuText(folder.title));
        connect(item, &QAction::triggered, menu.get(),
            [convert = m_handlers.convertToSnippets, id = folder.id] { convert(id); });
    }
    markAsSubmenuItems(*menu);
    return menu;
}

bool HistoryListMenus::validateToolbarItem(ToolbarItem item)
{
    const QList<HistoryTraits>& selected = m_targets.selectedTraits();
    // Toolbar items judge the selection, not the context menu's targets.
    return toolbarItemApplies(item, selected, conditions(selected));
}

void HistoryListMenus::loadOpenWithMenuForSelection(QMenu& holder)
{
    m_selectionOpenWith->forget(); // looked up afresh each time the menu opens
    m_selectionOpenWith->load(holder);
}

void HistoryListMenus::loadShareMenuForSelection(QMenu& holder)
{
    const quint64 request = ++m_shareRequest;
    showMenuLoading(holder);
    m_performer.makeShareMenu(m_targets.idsAtRows(m_targets.selectedRows()),
        [this, request, shown = QPointer<QMenu>(&holder)](std::unique_ptr<QMenu> menu) {
            // The holder may have been destroyed, or a newer share request made, while the
            // histories were read.
            if (shown && request == m_shareRequest) {
                fillMenu(*shown, std::move(menu));
            }
        });
}
