/*
 * Shows one of two stacked lists and switches between them whenever the observed selected-list row
 * changes. History filters bring up the history list at index 0 and other rows the snippets at
 * index 1, and each switch clears the selection left in the hidden list.
 */
#include "MainWindow/TabViewController.h"

#include "MainWindow/History/HistoryListViewController.h"
#include "MainWindow/Sidebar/SelectedList.h"
#include "MainWindow/Snippets/List/SnippetListViewController.h"
#include "MainWindow/Snippets/SnippetsSplitViewController.h"
#include "SharedValues/ObservationLoop.h"

TabViewController::TabViewController(HistoryListViewController* historyList, SnippetsSplitViewController* snippets,
    const SelectedList& selectedList, QWidget* parent)
    : QStackedWidget(parent)
    , m_historyList(historyList)
    , m_snippets(snippets)
    , m_selectedList(selectedList)
{
    // Insertion order fixes the indexes (history list 0, snippets 1), which selectedListChanged
    // and showsHistoryList rely on.
    addWidget(historyList);
    addWidget(snippets);
    // The token is kept as a member, since the closure captures this.
    m_observation = observe([this] { selectedListChanged(); });
}

TabViewController::~TabViewController() = default;

SnippetListViewController* TabViewController::snippetListViewController() const
{
    return m_snippets ? m_snippets->snippetListViewController() : nullptr;
}

void TabViewController::selectedListChanged()
{
    const std::optional<RowType> row = m_selectedList.row();
    if (!row) {
        return; // a folder's identifier not resolved yet
    }
    if (row->isHistoryFilter()) {
        setCurrentIndex(0);
        if (SnippetListViewController* snippets = snippetListViewController()) {
            snippets->deselectAll();
        }
    } else {
        setCurrentIndex(1);
        m_historyList->clearSelection();
    }
}
