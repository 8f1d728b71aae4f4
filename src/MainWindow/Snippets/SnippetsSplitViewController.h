#pragma once

#include "Actions/ActionAlert.h"
#include "MainWindow/Snippets/List/SnippetListViewController.h"

#include <QSplitter>

class SnippetsDetailViewController;

// The main window's second tab: the snippet list beside the snippet editor. Main thread only.
class SnippetsSplitViewController final : public QSplitter {
    Q_OBJECT

public:
    SnippetsSplitViewController(SnippetListServices services, const SelectedList& selectedList,
        ActionAlert alert = showActionAlert, QWidget* parent = nullptr);

    SnippetListViewController* snippetListViewController() const { return m_list; }
    SnippetsDetailViewController* snippetsDetailViewController() const { return m_detail; }

private:
    SnippetListViewController* m_list;
    SnippetsDetailViewController* m_detail;
};
