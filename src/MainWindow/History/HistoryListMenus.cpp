#include "MainWindow/History/HistoryListMenus.h"

#include "Actions/OpenWithHistories.h"
#include "Database/DatabaseWriter.h"
#include "MainWindow/History/HistoryActionPerformer.h"
#include "MainWindow/History/HistoryContextMenu.h"
#include "MainWindow/History/HistoryListTargets.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/History/HistoryValidation.h"
#include "Store/RecordQueries.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/MenuHighlighting.h"
#include "Widgets/SymbolIcon.h"

#include <QMenu>
#include <QTimer>

#include <utility>

namespace {

QList<Folder> fetchFolders(Database& db)
{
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
{
    m_validation = new ActionValidation([this](QAction& action) { return validateAction(action); }, this);
    m_validation->watchMenu(m_contextMenu.get());
    if (m_services.database) {
        m_folderQuery = m_services.database->observe<QList<Folder>>(
            fetchFolders, [this](QList<Folder> folders) { m_folders = std::move(folders); });
    }
}

HistoryListMenus::~HistoryListMenus() = default;

void HistoryListMenus::showContextMenu(const QPoint& viewportPosition)
{
    const QModelIndex index = m_table.indexAt(viewportPosition);
    m_targets.setClickedRow(index.isValid() ? index.row() : -1);
    QMenu& menu = *m_contextMenu;
    m_table.menuHighlighting().highlightRowWhileMenuShows(m_targets.clickedRow(), menu);
    connect(
        &menu, &QMenu::aboutToHide, this,
        [this] {
            // The chosen item's action runs right after the menu hides; it still acts on the clicked row.
            QTimer::singleShot(0, this, [this] { m_targets.setClickedRow(-1); });
        },
        Qt::SingleShotConnection);
    menu.popup(m_table.viewport()->mapToGlobal(viewportPosition));
}

void HistoryListMenus::showShareMenu(const QList<History>& targets, int row)
{
    auto menu = m_performer.shareMenu(targets);
    if (!menu) {
        return;
    }
    const QRect rect = m_table.visualRect(m_table.model()->index(row, 0));
    m_shareMenu = std::move(menu);
    m_shareMenu->popup(m_table.viewport()->mapToGlobal(rect.isValid() ? rect.bottomLeft() : QPoint()));
}

bool HistoryListMenus::validateAction(QAction& action)
{
    if (isSubmenuItem(action)) {
        return submenuItemEnabled(action);
    }
    const auto historyAction = fromRawValue<HistoryAction>(actionIdentifier(action));
    if (!historyAction) {
        return false;
    }
    const HistoryVerb verb = historyVerb(*historyAction);
    const bool contextItem = isHistoryContextItem(action);
    const QList<History> targets = m_targets.validationHistories(m_targets.targetRows());
    const QList<HistoryTraits> traits = historyTraits(targets);
    HistoryVerbConditions conditions{ .canPaste = m_services.canPaste && m_services.canPaste(),
        .canEdit = static_cast<bool>(m_services.edit) };
    if (verb == HistoryVerb::OpenWith && !targets.isEmpty()) {
        if (auto menu = m_performer.openWithMenu(targets, false)) {
            markAsSubmenuItems(*menu);
            action.setMenu(menu.get());
            m_openWithMenu = std::move(menu);
            conditions.hasOpenWithMenu = true;
        }
    }
    if (verb == HistoryVerb::ConvertToSnippet) {
        m_folderMenu = makeFolderMenu();
        action.setMenu(m_folderMenu.get());
    }
    if (verb == HistoryVerb::Open && contextItem) {
        configureOpenItem(action, traits, [&] {
            return m_services.database
                ? configureOpenMenuItem(targets.first(), *m_services.database, m_services.desktop)
                : OpenWith::OpenItem{ historyVerbTitle(HistoryVerb::Open),
                      symbolIcon(historyVerbSymbol(HistoryVerb::Open)) };
        });
    }
    const bool enabled = historyVerbApplies(verb, traits, conditions);
    action.setVisible(!contextItem || enabled);
    return enabled;
}

std::unique_ptr<QMenu> HistoryListMenus::makeFolderMenu()
{
    if (m_folders.isEmpty()) {
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>();
    for (const Folder& folder : std::as_const(m_folders)) {
        // A folder's title is the user's text: set as it is, with "&" kept.
        QAction* item = menu->addAction(
            symbolIcon(QStringLiteral("folder")), QString(folder.title).replace(u'&', QStringLiteral("&&")));
        connect(item, &QAction::triggered, menu.get(),
            [convert = m_handlers.convertToSnippets, id = folder.id] { convert(id); });
    }
    markAsSubmenuItems(*menu);
    return menu;
}

bool HistoryListMenus::validateToolbarItem(ToolbarItem item)
{
    const QList<History> selected = m_targets.validationHistories(m_targets.selectedRows());
    HistoryVerbConditions conditions{ .canPaste = m_services.canPaste && m_services.canPaste(),
        .canEdit = static_cast<bool>(m_services.edit) };
    if (item == ToolbarItem::OpenWith && !selected.isEmpty()) {
        conditions.hasOpenWithMenu = m_performer.openWithMenu(selected, true) != nullptr;
    }
    return toolbarItemApplies(item, historyTraits(selected), conditions);
}

std::unique_ptr<QMenu> HistoryListMenus::openWithMenuForSelection()
{
    auto menu = m_performer.openWithMenu(m_targets.selectedHistories(), true);
    if (menu) {
        markAsSubmenuItems(*menu);
    }
    return menu;
}

std::unique_ptr<QMenu> HistoryListMenus::shareMenuForSelection()
{
    const QList<History> selected = m_targets.selectedHistories();
    return selected.isEmpty() ? nullptr : m_performer.shareMenu(selected);
}
