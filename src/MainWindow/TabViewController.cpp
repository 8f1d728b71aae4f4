#include "MainWindow/TabViewController.h"

#include "MainWindow/History/HistoryListViewController.h"
#include "MainWindow/Sidebar/RowType.h"
#include "MainWindow/Snippets/List/SnippetListViewController.h"
#include "MainWindow/Snippets/SnippetsSplitViewController.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"

TabViewController::TabViewController(HistoryListViewController* historyList, SnippetsSplitViewController* snippets,
    std::shared_ptr<DatabaseWriter> database, QWidget* parent)
    : QStackedWidget(parent)
    , m_historyList(historyList)
    , m_snippets(snippets)
    , m_database(std::move(database))
{
    addWidget(historyList);
    addWidget(snippets);
    m_observation = observe([this] { selectedListChanged(); });
}

TabViewController::~TabViewController() = default;

SnippetListViewController* TabViewController::snippetListViewController() const
{
    return m_snippets ? m_snippets->snippetListViewController() : nullptr;
}

void TabViewController::selectedListChanged()
{
    const RowType row = RowType::resolve(Shared<QString>(selectedListKey).get(), m_database.get());
    if (row.isHistoryFilter()) {
        setCurrentIndex(0);
        if (SnippetListViewController* snippets = snippetListViewController()) {
            snippets->deselectAll();
        }
    } else {
        setCurrentIndex(1);
        m_historyList->clearSelection();
    }
}
