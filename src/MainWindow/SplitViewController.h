#pragma once

#include <QSplitter>

class TabViewController;

// The main window's content: the sidebar beside the tab view. Main thread only.
class SplitViewController final : public QSplitter {
    Q_OBJECT

public:
    // Takes both.
    SplitViewController(QWidget* sidebar, TabViewController* tabs, QWidget* parent = nullptr);

    QWidget* sidebar() const { return m_sidebar; }
    TabViewController* tabViewController() const { return m_tabs; }

private:
    QWidget* m_sidebar;
    TabViewController* m_tabs;
};
