#include "Widgets/ViewExtensions.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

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
