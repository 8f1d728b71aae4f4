#include "MainWindow/History/HistoryListViewController.h"

#include "Actions/HistoryCommands.h"
#include "Actions/OpenWithHistories.h"
#include "Core/Clock.h"
#include "Core/ErrorReporting.h"
#include "Core/Logging.h"
#include "Core/NotificationCenter.h"
#include "Database/DatabaseWriter.h"
#include "MainWindow/History/HistoryContextMenu.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryListPreviewPresenter.h"
#include "MainWindow/History/HistoryListRowDelegate.h"
#include "MainWindow/History/HistoryRowActions.h"
#include "MainWindow/History/HistoryValidation.h"
#include "MainWindow/Sidebar/RowType.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Platform/Pasteboard/MimeDataPasteboard.h"
#include "Platform/Pasteboard/PasteboardTypeMap.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/App/App.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/RecordQueries.h"
#include "Store/UUIDText.h"
#include "Widgets/ActionTargets.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/KeyModifiers.h"
#include "Widgets/MenuHighlighting.h"
#include "Widgets/SymbolIcon.h"
#include "Widgets/ViewExtensions.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace {

// Past this many targets the menus and toolbar decide on the kinds alone, without reading the histories.
constexpr qsizetype maximumTargetsReadForValidation = 1000;

const QString openWithItemIdentifier = QStringLiteral("openWithApp");

QList<Folder> fetchFolders(Database& db)
{
    return fetchAll<Folder>(db, Request(Folder::table()).order({ folderOrdering() }));
}

std::optional<QString> sourceBundleIdentifier(DatabaseWriter& reader, const History& history)
{
    if (!history.appID) {
        return std::nullopt;
    }
    try {
        const auto app = reader.read([&](Database& db) {
            return fetchFirst<App>(db,
                Request(App::table()).filter(App::TableColumns::id == SqlValue(UUIDText::lowercase(*history.appID))));
        });
        return app ? std::optional(app->bundleIdentifier) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void reportDatabaseError(std::exception_ptr error)
{
    withErrorReporting([&] { std::rethrow_exception(error); });
}

bool carriesSkippedType(const QMimeData& mimeData)
{
    for (const QString& type : PasteboardMonitor::shouldSkippedPasteboardTypes()) {
        if (mimeData.hasFormat(type)) {
            return true;
        }
    }
    return false;
}

} // namespace

HistoryListViewController::HistoryListViewController(const HistoryListServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_model(new HistoryListModel(services.database, services.persistence, services.favicons, services.appIcons,
          services.desktopThumbnails, this))
    , m_table(new HistoryTableView(this))
    , m_delegate(new HistoryListRowDelegate(*m_model, this))
    , m_preview(new HistoryListPreviewPresenter(*m_table, *m_model, services))
    , m_performer(services, *m_model, [this] { return window(); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->setAccessibleName(tr("Histories"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(m_delegate);
    m_table->setHandler(this);
    m_rowButtons = new HistoryRowButtonBar(
        *m_table, [this](int row) { return historyRowActions(m_model->contentTypeAt(row)); },
        [this](int row, int button) { performRowButton(row, button); });
    m_contextMenu = makeHistoryContextMenu([this](HistoryAction action) { perform(action); });
    m_menuValidation = new ActionValidation([this](QAction& action) { return validateAction(action); }, this);
    m_menuValidation->watchMenu(m_contextMenu.get());

    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        emit selectionChanged();
        if (m_preview->isShown() && !m_preview->wasClosedByCurrentPress()) {
            m_preview->followSelection(selectedRow());
        }
    });
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this] { openOrCopy(); });
    connect(&NotificationCenter::shared(), &NotificationCenter::shouldSelectHistory, this,
        &HistoryListViewController::selectHistoryIfPossible);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &HistoryListViewController::setFocusWindow);

    m_relativeDateTimer.setInterval(relativeDateRefreshInterval);
    connect(
        &m_relativeDateTimer, &QTimer::timeout, this, &HistoryListViewController::updateVisibleRowsForRelativeDates);
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(searchDelay);
    connect(&m_searchTimer, &QTimer::timeout, this,
        [this] { Shared<QString>(mainWindowSearchQueryKey).set(m_searchText); });

    if (m_services.database) {
        m_folderQuery = m_services.database->observe<QList<Folder>>(
            fetchFolders, [this](QList<Folder> folders) { m_folders = std::move(folders); });
    }
    m_reloadObservation = observe([this] { reloadHistories(); });
    m_applyObservation = observe([this] {
        if (Shared<bool>(isMainWindowVisibleKey).get()) {
            applyHistoriesSnapshot();
        } else {
            m_appliedListName.clear(); // a hidden window's rows may be behind; a request waits for it to show
        }
    });
    m_selectedHistoryObservation = observe([] {
        const auto text = Shared<std::optional<QString>>(selectedHistoryIDKey).get();
        if (const auto id = text ? UUIDText::parse(*text) : std::nullopt) {
            selectInMainWindow(*id);
        }
    });
}

HistoryListViewController::~HistoryListViewController()
{
    m_table->setHandler(nullptr);
}

qint64 HistoryListViewController::itemCount() const
{
    return m_model->rowCount();
}

// MARK: Loading

void HistoryListViewController::reloadHistories()
{
    const QString selectedList = Shared<QString>(selectedListKey).get();
    const RowType row = RowType::resolve(selectedList, m_services.database.get());
    m_listName = row.identifier();
    m_appliedListName.clear();
    if (m_pendingSelection && m_pendingSelection->list != m_listName) {
        m_pendingSelection.reset(); // the window went on to another list
    }
    if (!row.isHistoryFilter()) {
        stopQueries(); // the snippets show: the list does no work for changes to the histories
        if (!m_latest.isEmpty() || m_model->rowCount() > 0) {
            m_latest.clear();
            m_loaded = true;
            applyHistoriesSnapshot();
        }
        return;
    }
    m_list = row.historyList();
    m_order = Shared<HistorySortOrder>(historiesSortOrderKey).get();
    const std::optional<HistoryListSearch> search
        = HistoryListSearch::make(Shared<QString>(mainWindowSearchQueryKey).get());
    if (m_model->rowCount() > 0) {
        m_table->scrollToTop();
    }
    if (!m_services.database) {
        return;
    }
    startQueries(search);
    listEntries();
}

void HistoryListViewController::startQueries(const std::optional<HistoryListSearch>& search)
{
    if (!m_observingEntries) {
        m_observingEntries = true;
        m_entriesLoaded = false;
        auto feed = std::make_shared<HistoryEntriesFeed>(*m_services.database);
        m_entriesQuery
            = m_services.database->observe<HistoryEntriesUpdate>([feed](Database& db) { return feed->read(db); },
                [this](HistoryEntriesUpdate update) { entriesArrived(std::move(update)); }, reportDatabaseError);
    }
    if (search == m_search) {
        return; // the same search: its observation goes on
    }
    m_search = search;
    m_matches.reset();
    followSearchTexts();
    startSearchQuery();
}

void HistoryListViewController::entriesArrived(HistoryEntriesUpdate update)
{
    // A change of a few rows while the list shows the rows of its filter, search and order costs those rows.
    const bool relist = !update.complete && m_loaded;
    if (relist) {
        relistHistoryEntries(m_latest, update, m_list, m_order, m_matches ? &*m_matches : nullptr);
        if (m_changedSinceApplied) {
            m_changedSinceApplied->append(update.entries);
        }
    }
    applyEntriesUpdate(m_entries, std::move(update));
    m_entriesLoaded = true;
    followSearchTexts();
    if (relist) {
        showLatest();
    } else {
        listEntries();
    }
}

// The texts are held only while the search needs them: reading them again after every change costs a pass over
// the whole table, which a list without such a search has no use for. They are read once the entries are, so the
// list shows first.
void HistoryListViewController::followSearchTexts()
{
    const bool needed = m_search && m_search->searchesHeldTexts();
    if (!needed) {
        m_searchTextsQuery.cancel();
        m_observingSearchTexts = false;
        m_searchTexts.reset();
        return;
    }
    if (m_observingSearchTexts || !m_entriesLoaded) {
        return;
    }
    m_observingSearchTexts = true;
    m_searchTextsQuery = m_services.database->observe<std::shared_ptr<const HistorySearchTexts>>(
        [statement = HistorySearchTexts::statement()](Database& db) { return fetchHistorySearchTexts(db, statement); },
        [this](std::shared_ptr<const HistorySearchTexts> texts) {
            m_searchTexts = std::move(texts);
            if (m_search && m_search->searchesHeldTexts()) {
                startSearchQuery(); // the matches listed meanwhile are those of the texts before
            }
        },
        reportDatabaseError);
}

void HistoryListViewController::startSearchQuery()
{
    m_searchQuery.cancel();
    if (!m_search || (m_search->searchesHeldTexts() && !m_searchTexts)) {
        return;
    }
    // Texts a search ignores are not kept alive by its worker.
    const auto texts = m_search->searchesHeldTexts() ? m_searchTexts : nullptr;
    m_searchQuery = m_services.database->observe<QSet<QUuid>>(
        [search = *m_search, texts](Database& db) { return search.fetchIDs(db, texts.get()); },
        [this](QSet<QUuid> matches) {
            m_matches = std::move(matches);
            listEntries();
        },
        reportDatabaseError);
}

void HistoryListViewController::stopQueries()
{
    m_entriesQuery.cancel();
    m_searchTextsQuery.cancel();
    m_searchQuery.cancel();
    m_observingEntries = false;
    m_observingSearchTexts = false;
    m_entriesLoaded = false;
    m_entries.clear();
    m_searchTexts.reset();
    m_matches.reset();
    m_search.reset();
}

void HistoryListViewController::listEntries()
{
    m_loaded = m_entriesLoaded && (!m_search || m_matches);
    if (!m_loaded) {
        return;
    }
    m_latest = listedHistoryEntries(m_entries, m_list, m_order, m_matches ? &*m_matches : nullptr);
    m_changedSinceApplied.reset();
    showLatest();
}

void HistoryListViewController::showLatest()
{
    m_appliedListName.clear();
    if (Shared<bool>(isMainWindowVisibleKey).get()) {
        applyHistoriesSnapshot();
    }
}

void HistoryListViewController::applyHistoriesSnapshot()
{
    if (!m_loaded) {
        return;
    }
    m_model->applyEntries(m_latest, m_changedSinceApplied ? &*m_changedSinceApplied : nullptr);
    m_changedSinceApplied.emplace();
    m_appliedListName = m_listName;
    emit itemCountChanged(m_model->rowCount());
    emit selectionChanged();
    if (m_pendingSelection && m_pendingSelection->list == m_appliedListName) {
        selectListedHistory(std::exchange(m_pendingSelection, std::nullopt)->id);
    }
}

// MARK: Targets

int HistoryListViewController::selectedRow() const
{
    const QModelIndex current = m_table->currentIndex();
    if (current.isValid() && m_table->selectionModel()->isSelected(current)) {
        return current.row();
    }
    const QList<int> rows = selectedRows(*m_table);
    return rows.isEmpty() ? -1 : rows.last();
}

QList<int> HistoryListViewController::targetRows() const
{
    return clickedOrSelectedRows(m_clickedRow, selectedRows(*m_table));
}

QList<History> HistoryListViewController::historiesAtRows(const QList<int>& rows) const
{
    QList<QUuid> ids;
    ids.reserve(rows.size());
    for (const int row : rows) {
        if (const QUuid id = m_model->idAt(row); !id.isNull()) {
            ids.append(id);
        }
    }
    return fetchHistoriesByID(m_services.database.get(), ids);
}

QList<History> HistoryListViewController::clickedOrSelectedHistories() const
{
    return historiesAtRows(targetRows());
}

std::optional<History> HistoryListViewController::clickedOrSelectedHistory() const
{
    const int row = m_clickedRow >= 0 ? m_clickedRow : selectedRow();
    const QList<History> histories = row >= 0 ? historiesAtRows({ row }) : QList<History>();
    return histories.isEmpty() ? std::nullopt : std::optional(histories.first());
}

QList<History> HistoryListViewController::selectedHistories() const
{
    return historiesAtRows(selectedRows(*m_table));
}

QList<History> HistoryListViewController::validationHistories(const QList<int>& rows) const
{
    if (rows.size() <= maximumTargetsReadForValidation) {
        return historiesAtRows(rows);
    }
    // A very large selection: only the kinds, which the model holds, decide.
    QList<History> kinds;
    kinds.reserve(rows.size());
    for (const int row : rows) {
        History history;
        history.id = m_model->idAt(row);
        history.contentType = m_model->contentTypeAt(row);
        kinds.append(history);
    }
    return kinds;
}

// MARK: Actions

void HistoryListViewController::perform(HistoryAction action)
{
    switch (action) {
    case HistoryAction::QuickLook: {
        m_preview->setPreferredEdge(Qt::RightEdge);
        const int row = m_clickedRow >= 0 ? m_clickedRow : selectedRow();
        showPreview(row, Qt::RightEdge);
        return;
    }
    case HistoryAction::SaveAs:
        if (const auto history = clickedOrSelectedHistory()) {
            m_performer.saveAs(*history);
        }
        return;
    case HistoryAction::Edit:
        if (const auto history = clickedOrSelectedHistory(); history && hasPlainTextForm(history->contentType)) {
            m_performer.edit(*history);
        }
        return;
    case HistoryAction::OpenWith:
        return; // its item only carries the menu of applications
    default:
        break;
    }
    performOn(action, clickedOrSelectedHistories());
}

void HistoryListViewController::performOn(HistoryAction action, const QList<History>& targets)
{
    if (targets.isEmpty()) {
        return;
    }
    switch (action) {
    case HistoryAction::SaveAs:
        m_performer.saveAs(targets.first());
        break;
    case HistoryAction::Copy:
        m_performer.copy(targets);
        break;
    case HistoryAction::Paste:
        m_performer.paste(targets);
        break;
    case HistoryAction::CopyAsPlainText:
        m_performer.copyAsPlainText(targets);
        break;
    case HistoryAction::Open:
        m_performer.open(targets);
        break;
    case HistoryAction::ShowInFinder:
        m_performer.showInFinder(targets);
        break;
    case HistoryAction::Share:
        if (auto menu = m_performer.shareMenu(targets)) {
            const int row = m_clickedRow >= 0 ? m_clickedRow : selectedRow();
            const QRect rect = m_table->visualRect(m_model->index(row));
            m_shareMenu = std::move(menu);
            m_shareMenu->popup(m_table->viewport()->mapToGlobal(rect.isValid() ? rect.bottomLeft() : QPoint()));
        }
        break;
    case HistoryAction::OpenSourceURL:
        m_performer.openSourceURLs(targets);
        break;
    case HistoryAction::ConvertToSnippet:
        m_performer.convertToSnippets(targets, std::nullopt);
        break;
    case HistoryAction::Delete:
        m_performer.remove(targets);
        break;
    default:
        break;
    }
}

void HistoryListViewController::openOrCopy()
{
    m_performer.openOrCopy(clickedOrSelectedHistories());
}

void HistoryListViewController::selectNextRow()
{
    const int row = selectedRow();
    if (row >= 0 && row < m_model->rowCount() - 1) {
        selectRow(row + 1);
    }
}

void HistoryListViewController::selectPreviousRow()
{
    const int row = selectedRow();
    if (row >= 1) {
        selectRow(row - 1);
    }
}

void HistoryListViewController::selectRow(int row)
{
    selectRowsAndCenter(m_table, { row }, false);
    // Not through the view: it would read the modifiers held (Ctrl of Ctrl+N toggles the row off again).
    m_table->selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
}

void HistoryListViewController::convertToSnippets(const std::optional<QUuid>& folderID)
{
    m_performer.convertToSnippets(clickedOrSelectedHistories(), folderID);
}

void HistoryListViewController::showPreview(int row, Qt::Edge edge)
{
    m_preview->showPreview(row, edge);
}

// MARK: Validation

bool HistoryListViewController::validateAction(QAction& action)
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
    const QList<History> targets = validationHistories(targetRows());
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

std::unique_ptr<QMenu> HistoryListViewController::makeFolderMenu()
{
    if (m_folders.isEmpty()) {
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>();
    for (const Folder& folder : std::as_const(m_folders)) {
        // A folder's title is the user's text: set as it is, with "&" kept.
        QAction* item = menu->addAction(
            symbolIcon(QStringLiteral("folder")), QString(folder.title).replace(u'&', QStringLiteral("&&")));
        connect(item, &QAction::triggered, menu.get(), [this, id = folder.id] { convertToSnippets(id); });
    }
    markAsSubmenuItems(*menu);
    return menu;
}

bool HistoryListViewController::validateToolbarItem(ToolbarItem item)
{
    const QList<History> selected = validationHistories(selectedRows(*m_table));
    HistoryVerbConditions conditions{ .canPaste = m_services.canPaste && m_services.canPaste(),
        .canEdit = static_cast<bool>(m_services.edit) };
    if (item == ToolbarItem::OpenWith && !selected.isEmpty()) {
        conditions.hasOpenWithMenu = m_performer.openWithMenu(selected, true) != nullptr;
    }
    return toolbarItemApplies(item, historyTraits(selected), conditions);
}

std::unique_ptr<QMenu> HistoryListViewController::openWithMenuForSelection()
{
    auto menu = m_performer.openWithMenu(selectedHistories(), true);
    if (menu) {
        markAsSubmenuItems(*menu);
    }
    return menu;
}

std::unique_ptr<QMenu> HistoryListViewController::shareMenuForSelection()
{
    const QList<History> selected = selectedHistories();
    return selected.isEmpty() ? nullptr : m_performer.shareMenu(selected);
}

// MARK: Search, dates, selection

void HistoryListViewController::setSearchText(const QString& text)
{
    m_searchText = text;
    m_searchTimer.start();
}

void HistoryListViewController::setFocusWindow(QWindow* window)
{
    if (!window) {
        m_relativeDateTimer.stop();
        return;
    }
    updateVisibleRowsForRelativeDates();
    m_relativeDateTimer.start();
}

void HistoryListViewController::updateVisibleRowsForRelativeDates()
{
    if (m_clickedRow >= 0 || !selectedRows(*m_table).isEmpty() || m_model->rowCount() == 0) {
        return;
    }
    const QRect visible = m_table->viewport()->rect();
    const QModelIndex first = m_table->indexAt(visible.topLeft());
    if (!first.isValid()) {
        return;
    }
    QModelIndex last = m_table->indexAt(QPoint(visible.left(), visible.bottom()));
    const int lastRow = last.isValid() ? last.row() : m_model->rowCount() - 1;
    QList<int> rows;
    for (int row = first.row(); row <= lastRow; ++row) {
        rows.append(row);
    }
    m_model->refreshDates(rows, Clock::now());
}

void HistoryListViewController::selectHistoryIfPossible(const SelectionRequest& request)
{
    if (request.list == m_appliedListName) {
        selectListedHistory(request.id); // not listed (the search hides it, or it is gone): nothing
        return;
    }
    m_pendingSelection = request;
}

bool HistoryListViewController::selectListedHistory(const QUuid& id)
{
    const int row = m_model->rowOf(id);
    if (row < 0) {
        return false;
    }
    selectRow(row);
    qCInfo(lcInterface, "History list selected history %s", qUtf8Printable(UUIDText::lowercase(id)));
    return true;
}

void HistoryListViewController::clearSelection()
{
    m_table->clearSelection();
}

// MARK: The table's events

bool HistoryListViewController::historyTableKeyPressed(const QKeyEvent& event)
{
    if (hasOnlyModifiers(event, Qt::ControlModifier) && event.key() == Qt::Key_N) {
        selectNextRow();
        return true;
    }
    if (hasOnlyModifiers(event, Qt::ControlModifier) && event.key() == Qt::Key_P) {
        selectPreviousRow();
        return true;
    }
    if (!hasNoModifier(event)) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Space:
        perform(HistoryAction::QuickLook);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openOrCopy();
        return true;
    case Qt::Key_Escape:
        if (m_preview->isShown()) {
            m_preview->dismiss();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool HistoryListViewController::historyTableRowActionPressed(int row, const QPoint& viewportPosition)
{
    const int button = historyRowButtonAt(m_table->visualRect(m_model->index(row)),
        static_cast<int>(historyRowActions(m_model->contentTypeAt(row)).size()), viewportPosition);
    if (button < 0) {
        return false;
    }
    performRowButton(row, button);
    return true;
}

void HistoryListViewController::performRowButton(int row, int button)
{
    const QList<HistoryRowButton> buttons = historyRowActions(m_model->contentTypeAt(row));
    const auto action = button < buttons.size() ? historyAction(buttons[button].verb) : std::nullopt;
    if (action) {
        performOn(*action, historiesAtRows({ row })); // nothing when the history went meanwhile
    }
}

void HistoryListViewController::historyTableClicked(int row, const QPoint& viewportPosition)
{
    const QPoint inView = m_table->viewport()->mapTo(this, viewportPosition);
    const bool inStrip
        = inView.x() > HistoryListRowDelegate::stripStart && inView.x() <= HistoryListRowDelegate::stripEnd;
    const bool closedByThisClick = m_preview->wasClosedByCurrentPress();
    if (inStrip) {
        if (closedByThisClick && m_preview->shownRow() == row) {
            return; // the click toggled this row's preview off
        }
        m_preview->setPreferredEdge(Qt::LeftEdge);
        showPreview(row, Qt::LeftEdge);
    } else if (closedByThisClick) {
        showPreview(row, m_preview->preferredEdge().value_or(Qt::RightEdge)); // the preview follows the click
    }
}

QMimeData* HistoryListViewController::historyTableDragData(int row)
{
    const QList<History> histories = historiesAtRows({ row });
    if (histories.isEmpty() || !m_services.database) {
        return nullptr;
    }
    const History& history = histories.first();
    QList<PasteboardItem> rows;
    try {
        rows = m_services.database->read([&](Database& db) { return fetchPasteboardItems(db, history.id); });
    } catch (const std::exception&) {
        return nullptr;
    }
    const PasteboardWriteBack items = makePasteboardItems(
        false, sourceBundleIdentifier(*m_services.database, history), rows, m_services.persistence);
    if (items.items.size() != 1) {
        return nullptr; // a copy of several items cannot be dragged as one
    }
    auto* mimeData = new QMimeData;
    for (const PasteboardTypeMap::Target& target : PasteboardTypeMap::targetsForItems(items.items)) {
        mimeData->setData(target.name, target.data);
    }
    return mimeData;
}

bool HistoryListViewController::historyTableAcceptsDrop(const QMimeData& mimeData)
{
    return static_cast<bool>(m_services.captureDrop) && !carriesSkippedType(mimeData);
}

bool HistoryListViewController::historyTableDrop(const QMimeData& mimeData)
{
    if (!historyTableAcceptsDrop(mimeData)) {
        return false;
    }
    // The drop's data is read now, while it exists; classifying, hashing and storing it is the capture's work.
    QList<PasteboardItemData> items = MimeDataPasteboard(mimeData).items();
    for (const PasteboardItemData& item : std::as_const(items)) {
        for (const QString& type : item.types()) {
            if (PasteboardMonitor::shouldSkippedPasteboardTypes().contains(type)) {
                return false; // a secret or a transient copy is not recorded, dropped or copied
            }
        }
    }
    return m_services.captureDrop(std::move(items));
}

void HistoryListViewController::historyTableContextMenu(const QPoint& viewportPosition)
{
    const QModelIndex index = m_table->indexAt(viewportPosition);
    m_clickedRow = index.isValid() ? index.row() : -1;
    QMenu& menu = *m_contextMenu;
    m_table->menuHighlighting().highlightRowWhileMenuShows(m_clickedRow, menu);
    connect(
        &menu, &QMenu::aboutToHide, this,
        [this] {
            // The chosen item's action runs right after the menu hides; it still acts on the clicked row.
            QTimer::singleShot(0, this, [this] { m_clickedRow = -1; });
        },
        Qt::SingleShotConnection);
    menu.popup(m_table->viewport()->mapToGlobal(viewportPosition));
}
