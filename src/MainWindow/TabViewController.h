#pragma once

#include "SharedValues/ObservationToken.h"

#include <QStackedWidget>

#include <memory>

class DatabaseWriter;
class HistoryListViewController;
class SnippetListViewController;
class SnippetsSplitViewController;

// The main window's content: the history list (tab 0) or the snippets (tab 1), as "selectedList" says: a
// history filter shows the history list, anything else the snippets. Each switch clears the selection of the
// list in the other tab. Tabs change only through "selectedList". Main thread only.
class TabViewController final : public QStackedWidget {
    Q_OBJECT

public:
    // Takes both tabs. The database (null: none) resolves folder identifiers.
    TabViewController(HistoryListViewController* historyList, SnippetsSplitViewController* snippets,
        std::shared_ptr<DatabaseWriter> database, QWidget* parent = nullptr);
    ~TabViewController() override;

    HistoryListViewController* historyListViewController() const { return m_historyList; }
    SnippetListViewController* snippetListViewController() const;

    bool showsHistoryList() const { return currentIndex() == 0; }

private:
    void selectedListChanged();

    HistoryListViewController* m_historyList;
    SnippetsSplitViewController* m_snippets;
    std::shared_ptr<DatabaseWriter> m_database;
    ObservationToken m_observation;
};
