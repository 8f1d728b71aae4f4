/*
 * The table's setup and drag start: selection changes on clicks only, and a drag carries whatever
 * snippets draggedSnippets returns, packed by snippetMimeData.
 */
#include "MainWindow/Snippets/List/SnippetTableView.h"

#include "Store/Snippet/SnippetActions.h"

#include <QDrag>
#include <QMimeData>

SnippetTableView::SnippetTableView(QWidget* parent)
    : MouseSelectionTableView(parent)
{
    setSelectsOnHover(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    // Rows can be dragged out, but nothing can be dropped onto the table.
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

void SnippetTableView::startDrag(Qt::DropActions supportedActions)
{
    // With no callback or no snippets, no drag starts.
    const QList<Snippet> snippets = draggedSnippets ? draggedSnippets() : QList<Snippet>();
    if (snippets.isEmpty()) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(snippetMimeData(snippets));
    // Copy is added to the supported actions and made the default, so a drop copies unless the
    // target picks another action.
    drag->exec(supportedActions | Qt::CopyAction, Qt::CopyAction);
}
