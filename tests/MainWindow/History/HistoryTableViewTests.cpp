// The history table's own layout of rows of different heights: where each row stands after rows come, go, move
// and change, what stands at a point, scrolling to a row, the keys that move the current row, and that a row
// coming or going is measured alone.
#include "MainWindow/History/HistoryTableView.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

namespace {

// Each row is as tall as the number its text holds; every measure is counted.
class HeightFromTextDelegate final : public QStyledItemDelegate {
public:
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        ++measures;
        return { 10, index.data().toString().toInt() };
    }
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override { }

    mutable int measures = 0;
};

// Paints each row in a colour of its own with its text, and a line under every row but the last, as the history rows
// do; every row painted is counted.
class ColouredRowsDelegate final : public QStyledItemDelegate {
public:
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return { 10, index.data().toString().section(u' ', 0, 0).toInt() };
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++paints;
        const QString text = index.data().toString();
        painter->fillRect(option.rect, QColor::fromHsv(int(qHash(text) % 360), 90, 230));
        painter->drawText(option.rect, Qt::AlignCenter, text);
        if (index.row() < index.model()->rowCount() - 1) {
            painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), Qt::black);
        }
    }

    mutable int paints = 0;
};

class HistoryTableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.setItemDelegate(&delegate);
        table.setModel(&model);
        // The viewport keeps its width whether rows overflow it or not: a new width measures every row.
        table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        table.resize(200, 300);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    }
    void TearDown() override { table.setItemDelegate(nullptr); }

    void setHeights(const QList<int>& heights)
    {
        model.clear();
        for (const int height : heights) {
            model.appendRow(new QStandardItem(QString::number(height)));
        }
        QCoreApplication::processEvents();
    }
    // Every row where the heights of the rows above it put it, and found again at its middle.
    void expectRowsWhereTheirHeightsPutThem()
    {
        QCoreApplication::processEvents();
        const int offset = table.verticalScrollBar()->value();
        int top = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const int height = model.item(row)->text().toInt();
            const QRect rect = table.visualRect(model.index(row, 0));
            ASSERT_EQ(rect, QRect(0, top - offset, table.viewport()->width(), height)) << "row " << row;
            if (height > 0) {
                ASSERT_EQ(table.indexAt(QPoint(5, rect.center().y())).row(), row) << "row " << row;
            }
            top += height;
        }
        EXPECT_EQ(table.verticalScrollBar()->maximum(), std::max(0, top - table.viewport()->height()));
        EXPECT_FALSE(table.indexAt(QPoint(5, top - offset)).isValid()) << "below the last row";
    }
    QModelIndex pressAndCurrent(Qt::Key key)
    {
        QTest::keyClick(&table, key);
        return table.currentIndex();
    }

    QStandardItemModel model;
    HeightFromTextDelegate delegate;
    HistoryTableView table;
};

TEST_F(HistoryTableViewTest, RowsStandWhereTheHeightsAboveThemPutThemThroughEveryChange)
{
    setHeights({ 30, 0, 45, 20, 90, 12, 60, 33, 70, 25, 41, 18 });
    expectRowsWhereTheirHeightsPutThem();

    model.insertRow(0, new QStandardItem(QStringLiteral("55")));
    expectRowsWhereTheirHeightsPutThem();
    model.insertRow(5, new QStandardItem(QStringLiteral("7")));
    model.appendRow(new QStandardItem(QStringLiteral("80")));
    expectRowsWhereTheirHeightsPutThem();
    model.removeRows(2, 3);
    expectRowsWhereTheirHeightsPutThem();
    // A row whose height changes in place is told without naming roles, as the history model tells a changed
    // entry; a change naming only its text keeps the row's height.
    model.item(1)->setText(QStringLiteral("120"));
    emit model.dataChanged(model.index(1, 0), model.index(1, 0));
    expectRowsWhereTheirHeightsPutThem();
    model.sort(0); // reordered: every row moves
    expectRowsWhereTheirHeightsPutThem();

    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum() / 2);
    expectRowsWhereTheirHeightsPutThem();
    model.removeRows(0, model.rowCount());
    expectRowsWhereTheirHeightsPutThem();
}

TEST_F(HistoryTableViewTest, ARowThatComesOrGoesIsMeasuredAloneWhereAWidthChangeMeasuresEveryRow)
{
    setHeights(QList<int>(2000, 40));
    table.visualRect(model.index(0, 0)); // laid out
    delegate.measures = 0;
    model.insertRow(0, new QStandardItem(QStringLiteral("64")));
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.measures, 1);
    model.removeRow(10);
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.measures, 1);
    EXPECT_EQ(table.visualRect(model.index(1, 0)).top(), 64);

    // The rows' text wraps at the width: a new width measures them all.
    table.resize(260, 300);
    QCoreApplication::processEvents();
    EXPECT_GE(delegate.measures, 1 + 2000);
    expectRowsWhereTheirHeightsPutThem();
}

// Rows whose heights are the numbers they hold, moved one at a time as the history model moves a history copied
// again to the top.
class MovableRowsModel final : public QAbstractListModel {
public:
    explicit MovableRowsModel(QList<int> heights)
        : m_heights(std::move(heights))
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_heights.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QString::number(m_heights.at(index.row()))) : QVariant();
    }
    void move(int from, int to)
    {
        beginMoveRows({}, from, from, {}, from < to ? to + 1 : to);
        m_heights.move(from, to);
        endMoveRows();
    }
    QList<int> m_heights;
};

TEST_F(HistoryTableViewTest, ARowThatMovesTakesItsHeightAlongAndNoRowIsMeasuredAgain)
{
    QList<int> heights;
    for (int row = 0; row < 2000; ++row) {
        heights.append(20 + row % 37);
    }
    MovableRowsModel movable(heights);
    table.setModel(&movable);
    QCoreApplication::processEvents();
    table.visualRect(movable.index(0, 0)); // laid out
    for (const auto& [from, to] : { std::pair(1500, 0), std::pair(3, 1999), std::pair(700, 701), std::pair(9, 8) }) {
        SCOPED_TRACE(testing::Message() << from << " -> " << to);
        delegate.measures = 0;
        const QPersistentModelIndex moving = movable.index(from, 0);
        movable.move(from, to);
        QCoreApplication::processEvents();
        EXPECT_EQ(delegate.measures, 0);
        EXPECT_EQ(moving.row(), to);
        int top = 0;
        for (int row = 0; row < movable.rowCount(); ++row) {
            ASSERT_EQ(table.visualRect(movable.index(row, 0)),
                QRect(0, top, table.viewport()->width(), movable.m_heights.at(row)))
                << "row " << row;
            top += movable.m_heights.at(row);
        }
    }
    table.setModel(&model);
}

// Rows that come and go move what the viewport shows of the rows after them instead of painting them again; what the
// screen shows is still what painting the whole list now gives, wherever the change is, with or without the focus
// ring at the edges, and under a widget standing over the rows (as the row under the pointer has its buttons).
TEST_F(HistoryTableViewTest, RowsThatComeAndGoShowAsTheWholeListPaintedAfresh)
{
    ColouredRowsDelegate painting;
    table.setItemDelegate(&painting);
    auto* overRows = new QWidget(table.viewport());
    overRows->setAutoFillBackground(true);
    overRows->setPalette(QPalette(Qt::darkBlue));
    overRows->setGeometry(120, 100, 40, 30);
    overRows->show();
    int next = 0;
    const auto row = [&next](int height) { return new QStandardItem(u"%1 row %2"_qs.arg(height).arg(next++)); };
    const auto shownIsFresh = [&] {
        QCoreApplication::processEvents();
        return TestSupport::showsAsPaintedAfresh(*table.viewport());
    };
    QScrollBar& bar = *table.verticalScrollBar();
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        { "a row at the top", [&] { model.insertRow(0, row(45)); } },
        { "two rows in the middle of what is shown",
            [&] { model.insertRow(3, row(20)), model.insertRow(3, row(33)); } },
        { "a row below what is shown", [&] { model.insertRow(25, row(50)); } },
        { "a row removed below what is shown", [&] { model.removeRow(24); } },
        { "a row removed from what is shown", [&] { model.removeRow(2); } },
        { "a row at the top, scrolled down", [&] { bar.setValue(200), model.insertRow(0, row(37)); } },
        { "a row removed above what is shown", [&] { model.removeRow(1); } },
        { "rows removed across the top edge", [&] { bar.setValue(150), model.removeRows(2, 4); } },
        { "a row at the end, scrolled to the end", [&] { bar.setValue(bar.maximum()), model.appendRow(row(28)); } },
        { "the last row removed", [&] { model.removeRow(model.rowCount() - 1); } },
    };
    for (const bool focused : { false, true }) {
        QList<int> heights;
        for (int i = 0; i < 30; ++i) {
            heights.append(30 + (i * 7) % 25);
        }
        setHeights(heights);
        bar.setValue(0);
        if (focused) {
            table.setFocus();
        } else {
            table.clearFocus();
        }
        ASSERT_TRUE(shownIsFresh());
        for (const Case& c : cases) {
            c.apply();
            EXPECT_TRUE(shownIsFresh()) << c.change << (focused ? ", focused" : "");
        }
    }

    // A row that comes at the top of a list without the focus paints that row alone.
    table.clearFocus();
    overRows->hide();
    bar.setValue(0);
    QCoreApplication::processEvents();
    painting.paints = 0;
    model.insertRow(0, row(40));
    QCoreApplication::processEvents();
    EXPECT_EQ(painting.paints, 1);
    table.setItemDelegate(nullptr);
}

TEST_F(HistoryTableViewTest, KeysAndScrollingReachEveryRow)
{
    QList<int> heights;
    for (int row = 0; row < 60; ++row) {
        heights.append(row % 3 == 0 ? 90 : 25);
    }
    setHeights(heights);
    table.setFocus();
    table.setCurrentIndex(model.index(0, 0));

    EXPECT_EQ(pressAndCurrent(Qt::Key_Down).row(), 1);
    EXPECT_EQ(pressAndCurrent(Qt::Key_Up).row(), 0);
    EXPECT_EQ(pressAndCurrent(Qt::Key_Up).row(), 0) << "the first row stays";
    const int pageDown = pressAndCurrent(Qt::Key_PageDown).row();
    EXPECT_GT(pageDown, 3) << "a page holds several rows";
    EXPECT_TRUE(table.viewport()->rect().contains(table.visualRect(table.currentIndex())));
    EXPECT_LT(pressAndCurrent(Qt::Key_PageUp).row(), pageDown);
    EXPECT_EQ(pressAndCurrent(Qt::Key_End).row(), 59);
    EXPECT_TRUE(table.viewport()->rect().contains(table.visualRect(table.currentIndex())))
        << "the last row scrolled into view";
    EXPECT_EQ(table.verticalScrollBar()->value(), table.verticalScrollBar()->maximum());
    EXPECT_EQ(pressAndCurrent(Qt::Key_Down).row(), 59) << "the last row stays";
    EXPECT_EQ(pressAndCurrent(Qt::Key_Home).row(), 0);
    EXPECT_EQ(table.verticalScrollBar()->value(), 0);

    table.scrollTo(model.index(30, 0), QAbstractItemView::PositionAtCenter);
    const QRect centered = table.visualRect(model.index(30, 0));
    EXPECT_LE(std::abs(centered.center().y() - table.viewport()->rect().center().y()), 1);

    // A click selects the row under it; Shift+click selects every row between.
    const QModelIndex clicked = table.indexAt(QPoint(5, 10));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_EQ(table.selectionModel()->selectedRows(), QModelIndexList{ clicked });
    const QModelIndex lower = table.indexAt(QPoint(5, table.viewport()->height() - 5));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, table.viewport()->height() - 5));
    EXPECT_EQ(table.selectionModel()->selectedRows().size(), lower.row() - clicked.row() + 1);
}

TEST_F(HistoryTableViewTest, ScreenReadersFindEveryRowWhereItStands)
{
    setHeights({ 30, 90, 45, 20 });
    table.setAccessibleName(QStringLiteral("Histories"));
    QAccessible::setActive(true);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&table);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 4);
    for (int row = 0; row < 4; ++row) {
        QAccessibleInterface* item = list->child(row);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(QAccessible::Name), model.item(row)->text());
        const QRect rect = table.visualRect(model.index(row, 0));
        EXPECT_EQ(item->rect(), QRect(table.viewport()->mapToGlobal(rect.topLeft()), rect.size())) << "row " << row;
    }
    table.setFocus();
    table.setCurrentIndex(model.index(2, 0)); // tells the focused row by its place, as the list's own would
    table.selectionModel()->select(model.index(3, 0), QItemSelectionModel::Select);
    EXPECT_EQ(list->childAt(
                  table.viewport()->mapToGlobal(QPoint(5, 100)).x(), table.viewport()->mapToGlobal(QPoint(5, 100)).y()),
        list->child(1));
    QAccessible::setActive(false);
}

} // namespace
