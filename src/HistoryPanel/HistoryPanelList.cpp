#include "HistoryPanel/HistoryPanelList.h"

#include "Actions/OpenWithHistories.h"
#include "Database/DatabaseWriter.h"
#include "HistoryPanel/HistoryPreviewPresenter.h"
#include "HistoryPanel/HistoryRowModel.h"
#include "HistoryRow/OpenItemLookup.h"
#include "Widgets/ActionTargets.h"
#include "Widgets/MenuHighlighting.h"
#include "Widgets/MenuPopup.h"
#include "Widgets/MouseSelectionTableView.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>

#include <algorithm>

HistoryPanelList::HistoryPanelList(
    DatabaseSource database, const Services& services, const Options& options, QWidget* parent)
    : QObject(parent)
    , m_table(new MouseSelectionTableView(parent))
    , m_model(new HistoryRowModel(database, services.persistence, services.favicons, this))
    , m_delegate(new HistoryRowDelegate(options.style, this))
    , m_actions(database, services.pasteboard, services.desktop, services.paster, options.panel, services.persistence,
          services.favicons)
    , m_database(database)
    , m_openItem(new OpenItemLookup(services.desktop, this))
    , m_contextMenu(std::make_unique<QMenu>())
    , m_removesPasted(options.removesPasted)
    , m_deselectsAfterPaste(options.deselectsAfterPaste)
{
    m_model->setNumbered(options.numbered);
    setUpTable(options);
    m_preview = std::make_unique<HistoryPreviewPresenter>(
        *m_table, *m_model, database, PreviewFiles{ services.persistence, services.favicons }, services.desktop);
    if (options.deselectsWhenPreviewCloses) {
        connect(m_preview.get(), &HistoryPreviewPresenter::closedByUser, m_table, &QAbstractItemView::clearSelection);
    }
    addHistoryVerbItems(*m_contextMenu, pasteStackMenuItems(),
        [this](HistoryVerb verb) { act(verb, stillListed(m_menuTargets.targets()), m_menuTargets.clicked()); });
}

HistoryPanelList::~HistoryPanelList() = default;

void HistoryPanelList::setUpTable(const Options& options)
{
    m_table->setModel(m_model);
    m_table->setItemDelegate(m_delegate);
    m_table->setSelectsOnHover(false);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setResizeMode(QListView::Adjust);
    m_table->setUniformItemSizes(options.style.fixedHeight > 0);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->viewport()->setAutoFillBackground(false);
    connect(m_table, &QWidget::customContextMenuRequested, this, &HistoryPanelList::showContextMenu);
    if (options.style.fixedHeight == 0) {
        // A thumbnail that arrives changes its row's height, which the list only learns by laying out again.
        connect(m_model, &QAbstractItemModel::dataChanged, m_table,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (roles.contains(HistoryRowModel::ThumbnailRole)) {
                    m_table->doItemsLayout();
                }
            });
    }
    // A click is a press and a release on the same row, so a drag that starts on a row pastes nothing.
    connect(m_table, &QAbstractItemView::clicked, this,
        [this](const QModelIndex& index) { clickRow(index.row(), QGuiApplication::queryKeyboardModifiers()); });
}

void HistoryPanelList::applyHistories(const QList<History>& histories)
{
    m_delivered = histories;
    QSet<QUuid> listed;
    for (const History& history : histories) {
        listed.insert(history.id);
    }
    m_removed.intersect(listed);
    showAfterRemoval();
}

void HistoryPanelList::showAfterRemoval()
{
    QList<History> shown;
    shown.reserve(m_delivered.size());
    for (const History& history : std::as_const(m_delivered)) {
        if (!m_removed.contains(history.id)) {
            shown.append(history);
        }
    }
    m_model->applyItems(shown);
}

QList<History> HistoryPanelList::stillListed(const QList<History>& histories) const
{
    QList<History> listed;
    for (const History& history : histories) {
        const auto found = std::find_if(m_delivered.cbegin(), m_delivered.cend(),
            [&](const History& delivered) { return delivered.id == history.id; });
        if (found != m_delivered.cend() && !m_removed.contains(history.id)) {
            listed.append(*found);
        }
    }
    return listed;
}

QList<History> HistoryPanelList::histories() const
{
    return m_model->items();
}

QList<History> HistoryPanelList::selectedHistories() const
{
    return m_model->histories(selectedRows(*m_table));
}

QList<History> HistoryPanelList::clickedOrSelectedHistories(int clickedRow) const
{
    return m_model->histories(clickedOrSelectedRows(clickedRow, selectedRows(*m_table)));
}

void HistoryPanelList::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    if (m_preview->takePendingMove(row)) {
        m_preview->showPreview(row);
        return;
    }
    if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) {
        return; // only the selection changes
    }
    const QList<History> histories = selectedHistories();
    if (histories.isEmpty()) {
        return;
    }
    const bool plainText = (modifiers & (Qt::AltModifier | Qt::MetaModifier)) == Qt::AltModifier;
    paste(histories, plainText);
    if (m_deselectsAfterPaste) {
        m_table->clearSelection();
    }
}

void HistoryPanelList::perform(HistoryVerb verb, int clickedRow)
{
    const History* clicked = m_model->itemAt(clickedRow);
    act(verb, clickedOrSelectedHistories(clickedRow), clicked ? std::optional(*clicked) : std::nullopt);
}

void HistoryPanelList::act(HistoryVerb verb, const QList<History>& targets, const std::optional<History>& previewed)
{
    switch (verb) {
    case HistoryVerb::Paste:
    case HistoryVerb::PasteAsPlainText:
        if (!targets.isEmpty()) {
            paste(targets, verb == HistoryVerb::PasteAsPlainText);
        }
        break;
    case HistoryVerb::Open:
        m_actions.open(targets, m_table->window());
        break;
    case HistoryVerb::ShowInFinder:
        m_actions.showInFinder(targets, m_table->window());
        break;
    case HistoryVerb::QuickLook: {
        // The row the history stands on now; none when it is gone.
        const QList<int> selected = selectedRows(*m_table);
        const int row = previewed ? m_model->rowOf(previewed->id) : (selected.isEmpty() ? -1 : selected.first());
        if (row >= 0) {
            m_preview->showPreview(row);
        }
        break;
    }
    case HistoryVerb::Delete:
        remove(targets);
        break;
    default:
        break; // not offered here
    }
}

void HistoryPanelList::paste(const QList<History>& histories, bool plainText, const std::function<void(bool)>& done)
{
    // The paste ends after a read on a worker: a list gone by then has nothing left to remove.
    m_actions.paste(histories, plainText, [list = QPointer(this), done](const QList<History>& pasted) {
        if (!list) {
            return;
        }
        if (list->m_removesPasted && !pasted.isEmpty()) {
            list->remove(pasted);
        }
        if (done) {
            done(!pasted.isEmpty());
        }
    });
}

void HistoryPanelList::remove(const QList<History>& histories)
{
    if (histories.isEmpty()) {
        return;
    }
    m_actions.remove(histories);
    for (const History& history : histories) {
        m_removed.insert(history.id);
    }
    showAfterRemoval();
}

void HistoryPanelList::validateContextMenu(int clickedRow)
{
    m_menuTargets.take(clickedRow, selectedRows(*m_table), [this](int row) {
        const History* history = m_model->itemAt(row);
        return history ? std::optional(*history) : std::nullopt;
    });
    const QList<History>& targets = m_menuTargets.targets();
    const QList<HistoryTraits> traits = historyTraits(targets);
    for (QAction* item : m_contextMenu->actions()) {
        validatePasteStackItem(
            *item, traits, [&] { return m_openItem->item(m_database(), targets.first().id, *item); });
    }
}

void HistoryPanelList::showContextMenu(const QPoint& viewportPosition)
{
    const int row = m_table->indexAt(viewportPosition).row();
    m_openItem->forget();
    validateContextMenu(row);
    m_menuTargets.forgetAfter(*m_contextMenu);
    m_table->menuHighlighting().highlightRowWhileMenuShows(row, *m_contextMenu);
    popUpMenu(*m_contextMenu, m_table->viewport()->mapToGlobal(viewportPosition));
}
