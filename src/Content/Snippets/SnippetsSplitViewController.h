#pragma once

#include <QSplitter>

class SnippetListViewController;

// The main window's second tab: the snippet list beside the snippet editor (the editor's pane is empty in
// this form). Main thread only.
class SnippetsSplitViewController final : public QSplitter {
    Q_OBJECT

public:
    explicit SnippetsSplitViewController(QWidget* parent = nullptr);

    SnippetListViewController* snippetListViewController() const { return m_list; }

private:
    SnippetListViewController* m_list;
};
