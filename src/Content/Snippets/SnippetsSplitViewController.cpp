#include "Content/Snippets/SnippetsSplitViewController.h"

#include "Content/Snippets/SnippetListViewController.h"

SnippetsSplitViewController::SnippetsSplitViewController(QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_list(new SnippetListViewController(this))
{
    addWidget(m_list);
    addWidget(new QWidget(this));
    setChildrenCollapsible(false);
}
