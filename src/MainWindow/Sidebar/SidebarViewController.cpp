/*
 * Shows a SidebarModel in a SidebarOutlineView, wiring the view's drop and add-button callbacks to
 * this controller and its services. Which sections are expanded is saved to and restored from a
 * shared, comma-joined list of section identifiers. The selected row and the shared selectedList
 * value follow each other, with m_reloading muting the selection changes that a folder reload
 * causes. Three database observations feed history counts, snippet counts and folder rows into the
 * model. The two context-menu commands act on the right-clicked row when one was recorded, else on
 * the selection, and only on folders.
 */
#include "MainWindow/Sidebar/SidebarViewController.h"

#include "Core/ErrorReporting.h"
#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/PasteboardType.h"
#include "MainWindow/Folder/FolderWindowController.h"
#include "MainWindow/Sidebar/SidebarModel.h"
#include "MainWindow/Sidebar/SidebarOutlineView.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/Folder/FolderActions.h"
#include "Store/Sidebar/SidebarCounts.h"
#include "Store/Snippet/SnippetActions.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/MenuPopup.h"
#include "Widgets/SymbolIcon.h"

#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Written to selectedList when the stored identifier names no row and nothing is selected.
const QString allHistories = QStringLiteral("History");

// Default confirmDeleteFolder: a message box that deletes itself when closed; `confirmed` runs
// only if the destructive button was clicked, so Cancel or closing does nothing. open() returns at
// once, so the caller does not wait for an answer.
void confirmWithWarning(QWidget* window, const Folder& folder, std::function<void()> confirmed)
{
    auto* alert = new QMessageBox(window);
    alert->setIcon(QMessageBox::Warning);
    alert->setTextFormat(Qt::PlainText);
    alert->setText(SidebarViewController::tr("Are you sure you want to delete folder “%1”?").arg(folder.title));
    alert->setInformativeText(SidebarViewController::tr("You can’t undo this action."));
    QPushButton* remove = alert->addButton(SidebarViewController::tr("Delete Folder"), QMessageBox::DestructiveRole);
    alert->addButton(SidebarViewController::tr("Cancel"), QMessageBox::RejectRole);
    // With no window the box blocks the whole application instead of one window.
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(alert, &QMessageBox::buttonClicked, alert, [remove, confirmed](QAbstractButton* button) {
        if (button == remove) {
            confirmed();
        }
    });
    alert->open();
}

bool takesDrops(const RowType& row)
{
    // Only folder rows and the Unsorted snippet list take drops; All snippets, the history rows
    // and the headers refuse them.
    return row.kind() == RowType::Kind::Folders
        || (row.kind() == RowType::Kind::Snippets && row.snippetList() == RowType::SnippetList::Unsorted);
}

} // namespace

SidebarViewController::SidebarViewController(SidebarServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_model(new SidebarModel(this))
    , m_outline(new SidebarOutlineView(this))
{
    // An empty confirmer is replaced, so deleteFolderConfirm can call it without checking.
    if (!m_services.confirmDeleteFolder) {
        m_services.confirmDeleteFolder = confirmWithWarning;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_outline);
    // The model has to be on the outline, and its signals connected, before expansion is restored
    // and observations start feeding it.
    configureOutline();
    restoreExpansion();
    startObservations();
}

SidebarViewController::~SidebarViewController() = default;

void SidebarViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Where the rows begin inside the main window, for tools that drive the window from outside (when traced).
    if (!lcTrace().isDebugEnabled()) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        const QPoint rows = m_outline->viewport()->mapTo(window(), QPoint(0, 0));
        qCDebug(lcTrace, "Sidebar rows at %d,%d of the window", rows.x(), rows.y());
    });
}

void SidebarViewController::configureOutline()
{
    m_outline->setAccessibleName(tr("Sidebar"));
    m_outline->setModel(m_model);
    m_outline->canDrop = [this](const QMimeData& mime, const QObject* source, const QModelIndex& row) {
        return canDrop(mime, source, row);
    };
    m_outline->acceptDrop = [this](const QMimeData& mime, const QObject* source, const QModelIndex& row) {
        return acceptDrop(mime, source, row);
    };
    m_outline->addFromSection = [this](const QModelIndex& section) {
        // A header without a node falls back to HistorySection, which matches neither branch; an
        // empty service also does nothing.
        const SidebarNode* node = m_model->nodeOf(section);
        const RowType::Kind kind = node ? node->rowType().kind() : RowType::Kind::HistorySection;
        if (kind == RowType::Kind::FolderSection && m_services.newFolder) {
            m_services.newFolder();
        } else if (kind == RowType::Kind::SnippetsSection && m_services.newSnippet) {
            m_services.newSnippet();
        }
    };
    // The menu must exist before a right-click can reach showContextMenu.
    makeContextMenu();
    connect(m_outline, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& position) { showContextMenu(m_outline->indexAt(position), position); });
    // setModel creates the selection model, so this connection has to come after it.
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &SidebarViewController::selectionDidChange);
    // Expanding saves the set, and may select a stored row that was waiting for its section to
    // open.
    connect(m_outline, &QTreeView::expanded, this, [this] {
        saveExpansion();
        itemDidExpand();
    });
    connect(m_outline, &QTreeView::collapsed, this, &SidebarViewController::saveExpansion);
}

void SidebarViewController::restoreExpansion()
{
    // With signals blocked, the expand calls below neither save the expansion back nor run
    // itemDidExpand.
    const QSignalBlocker blocker(m_outline);
    const std::optional<QString> saved = Shared<std::optional<QString>>(sidebarExpandedItemsKey).get();
    // Empty pieces are skipped, so a saved empty string opens no section (outside the first
    // launch), unlike no saved value at all.
    const QStringList expanded = saved ? saved->split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    // Every section is open until the user has opened or closed one: on the first launch, and also after it, in
    // the first window the tutorial's start button opens once the first launch is over.
    const bool allOpen = Shared<bool>(isFirstLaunchKey).get() || !saved;
    for (const auto& section : m_model->content()) {
        if (allOpen || expanded.contains(section->rowType().identifier())) {
            m_outline->expand(m_model->indexOf(section.get()));
        }
    }
}

void SidebarViewController::saveExpansion()
{
    QStringList expanded;
    for (const auto& section : m_model->content()) {
        if (m_outline->isExpanded(m_model->indexOf(section.get()))) {
            expanded.append(section->rowType().identifier());
        }
    }
    // A value is always written, even an empty one, so from then on a missing value no longer
    // opens every section.
    Shared<std::optional<QString>>(sidebarExpandedItemsKey).set(expanded.join(QLatin1Char(',')));
}

void SidebarViewController::startObservations()
{
    // Runs restoreSelection again as the values it reads change, keeping the outline in step with
    // selectedList.
    m_selectionObservation = observe([this] { restoreSelection(); });
    // Without a database, no counts or folder rows are observed.
    if (!m_services.database) {
        return;
    }
    m_historyCounts
        = m_services.database->observe<HistoryListCount>([](Database& db) { return fetchHistoryListCount(db); },
            [this](HistoryListCount counts) { m_model->setHistoryCounts(counts); });
    m_snippetCounts
        = m_services.database->observe<SnippetListCount>([](Database& db) { return fetchSnippetListCount(db); },
            [this](SnippetListCount counts) { m_model->setSnippetCounts(counts); });
    m_folderLists
        = m_services.database->observe<QList<FolderListState>>([](Database& db) { return fetchFolderListStates(db); },
            [this](QList<FolderListState> folders) { reloadFolders(folders); });
}

void SidebarViewController::reloadFolders(const QList<FolderListState>& folders)
{
    {
        // The rows go and come back: the emptied selection in between is not the user's.
        const QScopedValueRollback reloading(m_reloading, true);
        // The scope ends before restoreSelection, so m_reloading is false again when the selection
        // is put back.
        m_model->setFolders(folders);
    }
    restoreSelection();
    // When the stored row is gone (a deleted folder), nothing is selected and no selection signal
    // arrives, so selectionDidChange is called directly to fall back to History.
    if (!m_outline->selectionModel()->hasSelection()) {
        selectionDidChange();
    }
}

SidebarNode* SidebarViewController::selectedNode() const
{
    const QModelIndexList rows = m_outline->selectionModel()->selectedRows();
    // Only the first selected row counts; null when there is none.
    return rows.isEmpty() ? nullptr : m_model->nodeOf(rows.first());
}

void SidebarViewController::restoreSelection()
{
    const QString identifier = Shared<QString>(selectedListKey).get();
    const SidebarNode* node = findNode(identifier, m_model->content());
    // An unknown identifier or a section header leaves the selection as it is.
    if (!node || node->isSection()) {
        return;
    }
    const QModelIndex row = m_model->indexOf(node);
    if (!m_outline->isExpanded(row.parent())) {
        // A row of a collapsed section is selected when the section opens. Meanwhile no other row may stay
        // highlighted as if its list were shown, nor take a click on it for one on the list already shown, nor keep
        // the focus frame of the current row.
        if (selectedNode()) {
            m_outline->selectionModel()->clearSelection();
        }
        m_outline->selectionModel()->clearCurrentIndex();
        return;
    }
    // Selecting only on a difference avoids a needless selectionChanged; the current index moves
    // with NoUpdate, so the selection is not changed a second time.
    if (selectedNode() != node) {
        m_outline->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_outline->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    }
}

void SidebarViewController::selectionDidChange()
{
    // Selection changes caused by the model rebuilding the folder rows are ignored.
    if (m_reloading) {
        return;
    }
    const Shared<QString> selectedList(selectedListKey);
    if (const SidebarNode* node = selectedNode()) {
        const QString identifier = node->rowType().identifier();
        // Written only when it differs, so selecting the same row again sets nothing.
        if (identifier != selectedList.get()) {
            selectedList.set(identifier);
        }
        return;
    }
    // An empty selection while the stored row still exists (its section collapsed) keeps that row;
    // only a vanished row falls back to History.
    if (!findNode(selectedList.get(), m_model->content())) {
        selectedList.set(allHistories);
    }
}

void SidebarViewController::itemDidExpand()
{
    // Only when nothing is selected, so opening a section never replaces a selection that is
    // already there.
    if (!selectedNode()) {
        restoreSelection();
    }
}

// MARK: Drag and drop

bool SidebarViewController::canDrop(const QMimeData& mime, const QObject* source, const QModelIndex& row) const
{
    const SidebarNode* node = m_model->nodeOf(row);
    // The source must be non-null and equal to the registered snippet list, so a cleared QPointer
    // never matches; the snippet MIME type and a row that takes drops are also required.
    return node && source && source == m_snippetDragSource.data() && mime.hasFormat(QString(PasteboardType::snippet))
        && takesDrops(node->rowType());
}

bool SidebarViewController::acceptDrop(const QMimeData& mime, const QObject* source, const QModelIndex& row)
{
    // canDrop's checks are repeated, so a drop is refused on its own terms as well.
    if (!canDrop(mime, source, row) || !m_services.database) {
        return false;
    }
    const QList<QUuid> ids = snippetIDs(mime);
    // Data that yields no snippet IDs is refused, which ends the drag as refused.
    if (ids.isEmpty()) {
        return false;
    }
    const RowType& target = m_model->nodeOf(row)->rowType();
    const std::optional<QUuid> folderID
        = target.kind() == RowType::Kind::Folders ? std::optional(target.folderRecord()->id) : std::nullopt;
    bool moved = false;
    withErrorReporting(
        [&] { moved = m_services.database->write([&](Database& db) { return moveSnippetsByID(db, ids, folderID); }); });
    return moved;
}

// MARK: Folder actions

void SidebarViewController::makeContextMenu()
{
    m_menu = new QMenu(this);
    for (const SidebarAction action : allCases<SidebarAction>()) {
        // A separator sets Delete Folder apart from the items above it.
        if (action == SidebarAction::DeleteFolder) {
            m_menu->addSeparator();
        }
        QAction* item = m_menu->addAction(
            symbolIcon(sidebarActionSymbolName(action)), sidebarActionTitle(action) + QStringLiteral("…"));
        setActionIdentifier(*item, rawValue(action));
        connect(item, &QAction::triggered, this,
            action == SidebarAction::RenameFolder ? &SidebarViewController::renameFolder
                                                  : &SidebarViewController::deleteFolderConfirm);
    }
    // Each item is checked by validateMenuItem, which shows it only when the target row is a
    // folder.
    m_menuValidation = new ActionValidation([this](QAction& action) { return validateMenuItem(action); }, this);
    m_menuValidation->watchMenu(m_menu);
}

QAction* SidebarViewController::menuAction(SidebarAction action) const
{
    return actionWithIdentifier(m_menu->actions(), rawValue(action));
}

void SidebarViewController::showContextMenu(const QModelIndex& clickedRow, const QPoint& position)
{
    const SidebarNode* clicked = m_model->nodeOf(clickedRow);
    // The row is recorded by identifier, so a model reload while the menu is open doesn't move the
    // target; a click on empty space records none, and the commands then use the selection.
    m_clickedRow = clicked ? std::optional(clicked->rowType().identifier()) : std::nullopt;
    // Qt::SingleShotConnection drops the connection after the first hide, so one is added per
    // opening and none pile up.
    connect(
        m_menu, &QMenu::aboutToHide, this,
        [this] {
            // The chosen item's action runs right after the menu hides; it still acts on the clicked row. A menu
            // opened again meanwhile (a right-click that closed this one) keeps its own row.
            QTimer::singleShot(0, this, [this] {
                if (!m_menu->isVisible()) {
                    m_clickedRow.reset();
                }
            });
        },
        Qt::SingleShotConnection);
    popUpMenu(*m_menu, m_outline->viewport()->mapToGlobal(position));
}

std::optional<Folder> SidebarViewController::targetFolder() const
{
    // A recorded row whose identifier no longer finds a node gives no folder; it does not fall
    // back to the selection.
    const SidebarNode* node = m_clickedRow ? findNode(*m_clickedRow, m_model->content()) : selectedNode();
    if (!node || node->rowType().kind() != RowType::Kind::Folders) {
        return std::nullopt;
    }
    return node->rowType().folderRecord();
}

bool SidebarViewController::validateMenuItem(QAction& action)
{
    const bool enabled = targetFolder().has_value();
    // On rows that are not folders the items are hidden, not only disabled.
    action.setVisible(enabled);
    return enabled;
}

void SidebarViewController::renameFolder()
{
    const std::optional<Folder> folder = targetFolder();
    if (!folder) {
        return;
    }
    // Any folder sheet still open is deleted before a new one is made; the QPointer is null when
    // none exists or it has already closed itself.
    delete m_folderWindow.data();
    m_folderWindow = new FolderWindowController(m_services.database, folder, window(), m_services.alert);
    m_folderWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_folderWindow->open();
}

void SidebarViewController::deleteFolderConfirm()
{
    const std::optional<Folder> folder = targetFolder();
    if (!folder) {
        return;
    }
    // The callback captures the database and the folder ID by value, not `this`, so the controller
    // need not still exist when it runs.
    m_services.confirmDeleteFolder(window(), *folder, [database = m_services.database, id = folder->id] {
        if (database) {
            withErrorReporting([&] { database->write([&](Database& db) { deleteFolder(db, id); }); });
        }
    });
}
