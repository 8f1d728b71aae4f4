#include "Content/Snippets/SnippetListViewController.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

SnippetListViewController::SnippetListViewController(QWidget* parent)
    : QWidget(parent)
{
    auto* label = new QLabel(tr("No Snippets"), this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

void SnippetListViewController::deselectAll()
{
}

bool SnippetListViewController::validateToolbarItem(ToolbarItem) const
{
    return false;
}

void SnippetListViewController::copySelection()
{
}

std::unique_ptr<QMenu> SnippetListViewController::shareMenuForSelection()
{
    return nullptr;
}
