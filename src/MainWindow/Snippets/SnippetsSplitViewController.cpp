/*
 * Puts the snippet list beside the snippet editor in a splitter and makes a requested selection in
 * the list start editing in the editor.
 */
#include "MainWindow/Snippets/SnippetsSplitViewController.h"

#include "MainWindow/Snippets/Detail/SnippetsDetailViewController.h"

namespace {

constexpr int listMinimumWidth = 160;
constexpr int editorMinimumWidth = 250;

} // namespace

SnippetsSplitViewController::SnippetsSplitViewController(
    SnippetListServices services, const SelectedList& selectedList, ActionAlert alert, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_list(new SnippetListViewController(services, selectedList, this))
    , m_detail(new SnippetsDetailViewController(services.database, std::move(alert), this))
{
    addWidget(m_list);
    addWidget(m_detail);
    m_list->setMinimumWidth(listMinimumWidth);
    m_detail->setMinimumWidth(editorMinimumWidth);
    // Extra width goes one part to the list and two parts to the editor.
    setStretchFactor(0, 1);
    setStretchFactor(1, 2);
    // Neither pane can be collapsed below its minimum width.
    setChildrenCollapsible(false);
    connect(m_list, &SnippetListViewController::snippetSelectedOnRequest, m_detail,
        &SnippetsDetailViewController::beginEditing);
}
