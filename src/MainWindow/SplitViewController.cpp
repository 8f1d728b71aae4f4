/*
 * Places the sidebar beside the tab view.
 */
#include "MainWindow/SplitViewController.h"

#include "MainWindow/TabViewController.h"

namespace {

constexpr int sidebarWidth = 200;
constexpr int contentWidth = 600;

} // namespace

SplitViewController::SplitViewController(QWidget* sidebar, TabViewController* tabs, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_sidebar(sidebar)
    , m_tabs(tabs)
{
    addWidget(sidebar);
    addWidget(tabs);
    // On resize, the sidebar keeps its width and the tabs take all the change.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setChildrenCollapsible(false);
    // These are the starting widths.
    setSizes({ sidebarWidth, contentWidth });
}
