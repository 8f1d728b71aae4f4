#pragma once

#include "SharedValues/ObservationToken.h"

#include <QStackedWidget>

class HistoryListViewController;
class SelectedList;
class SnippetListViewController;
class SnippetsSplitViewController;

// The main window's content: the history list (tab 0) or the snippets (tab 1), as "selectedList" says: a
// history filter shows the history list, anything else the snippets. Each switch clears the selection of the
// list in the other tab. Tabs change only through "selectedList". Main thread only.
class TabViewController final : public QStackedWidget {
    Q_OBJECT

public:
    // Takes both tabs; the list shown is read from `selectedList`, which must outlive the tabs.
    TabViewController(HistoryListViewController* historyList, SnippetsSplitViewController* snippets,
        const SelectedList& selectedList, QWidget* parent = nullptr);
    ~TabViewController() override;

    HistoryListViewController* historyListViewController() const { return m_historyList; }
    SnippetListViewController* snippetListViewController() const;

    bool showsHistoryList() const { return currentIndex() == 0; }

private:
    void selectedListChanged();

    HistoryListViewController* m_historyList;
    SnippetsSplitViewController* m_snippets;
    const SelectedList& m_selectedList;
    ObservationToken m_observation;
};
