#include "Widgets/ViewExtensions.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>

namespace {

class RowsView : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int row = 0; row < 100; ++row) {
            m_model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(row)));
        }
        m_view.setModel(&m_model);
        m_view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_view.setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_view.verticalHeader()->setDefaultSectionSize(20);
        m_view.resize(200, 200);
        m_view.show();
    }

    std::set<int> selectedRows() const
    {
        std::set<int> rows;
        for (const QModelIndex& index : m_view.selectionModel()->selectedRows()) {
            rows.insert(index.row());
        }
        return rows;
    }

    qreal distanceFromMiddle(int row) const
    {
        const QRect cell = m_view.visualRect(m_model.index(row, 0));
        return std::abs(cell.center().y() - m_view.viewport()->rect().center().y());
    }

    QStandardItemModel m_model;
    QTableView m_view;
};

} // namespace

TEST_F(RowsView, SelectsExactlyTheRowsAndCentresASingleOne)
{
    selectRowsAndCenter(&m_view, { 1 }, false);
    EXPECT_EQ(selectedRows(), std::set<int>{ 1 });

    for (const int row : { 50, 6, 30 }) {
        selectRowsAndCenter(&m_view, { row }, false);
        EXPECT_EQ(selectedRows(), std::set<int>{ row });
        EXPECT_LE(distanceFromMiddle(row), 10) << row;
    }
}

TEST_F(RowsView, SeveralRowsAreSelectedWithoutScrolling)
{
    selectRowsAndCenter(&m_view, { 40 }, false);
    const int scrolled = m_view.verticalScrollBar()->value();
    selectRowsAndCenter(&m_view, { 3, 5, 90 }, false);
    EXPECT_EQ(selectedRows(), (std::set<int>{ 3, 5, 90 }));
    EXPECT_EQ(m_view.verticalScrollBar()->value(), scrolled);
}

TEST_F(RowsView, MoreIndexesThanRowsKeepThePreviousSelection)
{
    m_model.setRowCount(3);
    selectRowsAndCenter(&m_view, { 1 }, false);
    selectRowsAndCenter(&m_view, { 0, 1, 2, 3 }, false);
    EXPECT_EQ(selectedRows(), std::set<int>{ 1 });
}

TEST_F(RowsView, AnimatedCentringArrivesInTheMiddle)
{
    selectRowsAndCenter(&m_view, { 70 }, true);
    EXPECT_EQ(selectedRows(), std::set<int>{ 70 });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return distanceFromMiddle(70) <= 10; }));
}

namespace {

class ChildWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent.resize(200, 150);
        m_child = new QWidget;
        m_screen = m_parent.screen()->geometry();
    }

    void TearDown() override { delete m_child.data(); }

    void placeParent(int x)
    {
        m_parent.move(m_screen.x() + x, m_screen.y() + 50);
        m_parent.show();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return m_parent.pos().x() == m_screen.x() + x; }));
    }

    QWidget m_parent;
    QPointer<QWidget> m_child;
    QRect m_screen;
};

} // namespace

TEST_F(ChildWindow, GoesRightWhenItFitsElseLeft)
{
    const int childWidth = 150;
    const int gap = 10;
    placeParent(0);
    // Window frames count: the child is as tall as the parent's frame and placed beside it.
    const QSize frame = m_parent.frameGeometry().size();
    // The right side is taken only while parent's right + gap + child width stays short of the screen's edge.
    const int lastRight = m_screen.width() - frame.width() - gap - childWidth - 1;
    struct Case {
        int parentX; // from the screen's left edge
        int childX;
    };
    const Case cases[] = {
        { 100, 100 + frame.width() + gap },
        { lastRight, lastRight + frame.width() + gap },
        { lastRight + 1, lastRight + 1 - gap - childWidth },
    };
    for (const auto& c : cases) {
        placeParent(c.parentX);
        attachChildWindow(&m_parent, m_child, childWidth, gap);
        EXPECT_TRUE(m_child->isVisible());
        EXPECT_TRUE(m_child->isWindow());
        EXPECT_EQ(m_child->parentWidget(), &m_parent);
        EXPECT_EQ(m_child->size(), QSize(childWidth, frame.height()));
        EXPECT_EQ(m_child->pos(), QPoint(m_screen.x() + c.childX, m_screen.y() + 50)) << c.parentX;
    }

    // No room on either side: still the left.
    m_parent.resize(m_screen.width() - 100, 150);
    placeParent(50);
    attachChildWindow(&m_parent, m_child, childWidth, gap);
    EXPECT_EQ(m_child->pos(), QPoint(m_screen.x() + 50 - gap - childWidth, m_screen.y() + 50));
}

TEST_F(ChildWindow, MovesWithItsParentAtTheLatestOffset)
{
    placeParent(100);
    attachChildWindow(&m_parent, m_child, 100, 10);
    attachChildWindow(&m_parent, m_child, 100, 30);
    const QPoint offset = m_child->pos() - m_parent.pos();
    EXPECT_EQ(offset, QPoint(m_parent.frameGeometry().width() + 30, 0));

    m_parent.move(m_parent.pos() + QPoint(25, 40));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return m_child->pos() - m_parent.pos() == offset; }))
        << m_child->pos().x() << "," << m_child->pos().y();
}

TEST(IsDarkMode, FollowsThePalette)
{
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    EXPECT_TRUE(isDarkMode());

    QPalette light = original;
    light.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    light.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(light);
    EXPECT_FALSE(isDarkMode());
    QApplication::setPalette(original);
}
