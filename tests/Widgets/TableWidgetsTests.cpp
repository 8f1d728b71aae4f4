#include "Widgets/HeldKeys.h"
#include "Widgets/MenuHighlighting.h"
#include "Widgets/MouseSelectionDelegate.h"
#include "Widgets/MouseSelectionTableView.h"
#include "Widgets/PreviewPopover.h"
#include "Widgets/SteadyScrollBar.h"

#include "Extensions/NamedColor.h"
#include "QtPrinters.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <functional>

using namespace std::chrono_literals;

namespace {

constexpr int rowHeight = 20;

class RecordingDelegate : public MouseSelectionDelegate {
public:
    void mouseSelectionTableViewDidClickRow(MouseSelectionTableView& table, int row) override
    {
        clicks.append(row);
        selectedAtClick = table.currentIndex().row();
    }
    bool mouseSelectionTableViewShouldSelectRow(MouseSelectionTableView&) override
    {
        ++questions;
        return allows;
    }

    QList<int> clicks;
    int selectedAtClick = -1;
    int questions = 0;
    bool allows = true;
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStringList rows;
        for (int i = 0; i < 30; ++i) {
            rows.append(QStringLiteral("row %1").arg(i));
        }
        m_model.setStringList(rows);
        m_table.setModel(&m_model);
        m_table.setUniformItemSizes(true);
        m_table.setStyleSheet(
            QStringLiteral("QListView::item { height: %1px; padding: 0; margin: 0; }").arg(rowHeight));
        m_table.setMouseSelectionDelegate(&m_delegate);
        m_table.resize(200, 10 * rowHeight + 2 * m_table.frameWidth() + rowHeight / 2);
        m_table.show();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return m_table.isVisible(); }));
    }

    QPoint centreOfRow(int row) const { return m_table.visualRect(m_model.index(row)).center(); }

    void send(QEvent::Type type, const QPoint& position, Qt::MouseButton button = Qt::NoButton)
    {
        QMouseEvent event(type, position, m_table.viewport()->mapToGlobal(position), button,
            type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(m_table.viewport(), &event);
    }

    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : m_table.selectionModel()->selectedIndexes()) {
            rows.append(index.row());
        }
        return rows;
    }

    QStringListModel m_model;
    MouseSelectionTableView m_table;
    RecordingDelegate m_delegate;
};

} // namespace

TEST_F(TableTest, HoveringSelectsTheRowUnderThePointerWithoutScrolling)
{
    m_table.setCurrentIndex(m_model.index(0));
    // The eleventh row is only half in view; pointing at its visible half must not scroll it in.
    const QRect partial = m_table.visualRect(m_model.index(10));
    ASSERT_GT(partial.bottom(), m_table.viewport()->height());
    const int scrolled = m_table.verticalScrollBar()->value();
    send(QEvent::MouseMove, QPoint(10, partial.top() + 2));
    EXPECT_EQ(selectedRows(), QList<int>{ 10 });
    EXPECT_EQ(m_table.currentIndex().row(), 10);
    EXPECT_EQ(m_table.verticalScrollBar()->value(), scrolled);

    // The keyboard moves on from where hovering left the selection.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&m_table, &down);
    EXPECT_EQ(selectedRows(), QList<int>{ 9 });
}

TEST_F(TableTest, TheDelegateCanHoldTheSelectionAndHoverCanBeTurnedOff)
{
    m_table.setCurrentIndex(m_model.index(2));
    m_delegate.allows = false;
    send(QEvent::MouseMove, centreOfRow(5));
    EXPECT_EQ(selectedRows(), QList<int>{ 2 });
    EXPECT_EQ(m_delegate.questions, 1);

    m_delegate.allows = true;
    m_table.setSelectsOnHover(false);
    send(QEvent::MouseMove, centreOfRow(6));
    EXPECT_EQ(selectedRows(), QList<int>{ 2 });
    EXPECT_EQ(m_delegate.questions, 1);
}

TEST_F(TableTest, ALeftPressOnARowIsReportedAfterItIsSelectedOtherPressesAndBelowTheRowsNothing)
{
    send(QEvent::MouseButtonPress, centreOfRow(3), Qt::LeftButton);
    EXPECT_EQ(m_delegate.clicks, QList<int>{ 3 });
    EXPECT_EQ(m_delegate.selectedAtClick, 3);

    send(QEvent::MouseButtonPress, centreOfRow(5), Qt::RightButton);
    EXPECT_EQ(m_delegate.clicks, QList<int>{ 3 });
    EXPECT_EQ(selectedRows(), QList<int>{ 3 });

    m_model.setStringList({ QStringLiteral("only"), QStringLiteral("two") });
    m_table.clearSelection();
    send(QEvent::MouseButtonPress, QPoint(10, 5 * rowHeight), Qt::LeftButton);
    EXPECT_EQ(m_delegate.clicks, QList<int>{ 3 });
    EXPECT_TRUE(selectedRows().isEmpty());
}

// Deleting selects the row that takes the deleted one's place: each repeat of a held Delete would delete one more.
// Held, it reaches the list's own keys and its window's Delete shortcut once.
TEST(MouseSelectionTableView, AHeldDeleteActsOnceThroughTheListsKeysAndItsWindowsShortcut)
{
    class KeyedTable final : public MouseSelectionTableView {
    public:
        QList<int> keys; // what reached the list's own keys
    protected:
        void keyPressEvent(QKeyEvent* event) override
        {
            keys.append(event->key());
            MouseSelectionTableView::keyPressEvent(event);
        }
    };
    QStringListModel model(QStringList{ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") });
    KeyedTable table;
    table.setModel(&model);
    table.show();
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    table.setFocus();
    QAction shortcut(QStringLiteral("Delete"));
    shortcut.setShortcut(QKeySequence::Delete);
    table.addAction(&shortcut);
    QSignalSpy triggered(&shortcut, &QAction::triggered);

    // The window's shortcut takes the key when the list does not.
    TestSupport::holdKey(table, Qt::Key_Delete, 5);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(table.keys.isEmpty());

    // Without one, the list's keys get it.
    table.removeAction(&shortcut);
    TestSupport::holdKey(table, Qt::Key_Delete, 5);
    EXPECT_EQ(table.keys, QList<int>{ Qt::Key_Delete });

    // Other keys repeat as ever.
    table.keys.clear();
    TestSupport::holdKey(table, Qt::Key_Down, 2);
    EXPECT_EQ(table.keys, QList<int>({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Down }));
}

// With detectable auto-repeat the X server sends a held key as presses with no release between them, which Qt
// does not mark: the keys are told by their scan code, as they come to the window. A press after the key's release
// acts again, and so does one after the focus went to another window meanwhile (which got the release).
TEST(HeldKeys, APressOfAKeyAlreadyDownIsARepeat)
{
    class KeyedTable final : public MouseSelectionTableView {
    public:
        QList<int> keys;

    protected:
        void keyPressEvent(QKeyEvent* event) override
        {
            keys.append(event->key());
            MouseSelectionTableView::keyPressEvent(event);
        }
    };
    HeldKeys heldKeys;
    qApp->installEventFilter(&heldKeys);
    QStringListModel model(QStringList{ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") });
    KeyedTable table;
    table.setModel(&model);
    QAction shortcut(QStringLiteral("Delete"));
    shortcut.setShortcut(QKeySequence::Delete);
    shortcut.setAutoRepeat(false);
    table.addAction(&shortcut);
    QSignalSpy triggered(&shortcut, &QAction::triggered);
    const auto activate = [](QWidget& window) {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    };
    ASSERT_TRUE(activate(table));
    table.setFocus();
    // As the display sends them: to the window, with the key's scan code and the time.
    quint64 time = 1000;
    const auto send = [&](QEvent::Type type, Qt::Key key, quint32 scanCode) {
        QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0);
        event.setTimestamp(time += 40);
        QApplication::sendEvent(table.windowHandle(), &event);
    };
    constexpr quint32 deleteCode = 119;
    constexpr quint32 downCode = 116;

    for (int press = 0; press < 5; ++press) {
        send(QEvent::KeyPress, Qt::Key_Delete, deleteCode);
    }
    EXPECT_EQ(triggered.count(), 1) << "held";
    send(QEvent::KeyRelease, Qt::Key_Delete, deleteCode);
    send(QEvent::KeyPress, Qt::Key_Delete, deleteCode);
    send(QEvent::KeyPress, Qt::Key_Delete, deleteCode);
    EXPECT_EQ(triggered.count(), 2) << "pressed again after its release";

    QWidget other;
    ASSERT_TRUE(activate(other));
    ASSERT_TRUE(activate(table));
    table.setFocus();
    send(QEvent::KeyPress, Qt::Key_Delete, deleteCode);
    EXPECT_EQ(triggered.count(), 3) << "pressed again after the focus went elsewhere";

    // Without the window's shortcut, the list's own keys get a held Delete once; other keys repeat as ever.
    table.removeAction(&shortcut);
    send(QEvent::KeyRelease, Qt::Key_Delete, deleteCode);
    for (int press = 0; press < 3; ++press) {
        send(QEvent::KeyPress, Qt::Key_Delete, deleteCode);
    }
    for (int press = 0; press < 3; ++press) {
        send(QEvent::KeyPress, Qt::Key_Down, downCode);
    }
    EXPECT_EQ(table.keys, QList<int>({ Qt::Key_Delete, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down }));
    EXPECT_EQ(table.currentIndex().row(), 2);
}

TEST_F(TableTest, TheContextMenuRowIsOutlinedInsideItsEdges)
{
    MenuHighlighting& highlighting = m_table.menuHighlighting();
    TestSupport::spin(300ms); // past the resizes of showing the table
    m_table.setCurrentIndex(m_model.index(1));
    const QRect row4 = m_table.visualRect(m_model.index(4));
    const QRect row1 = m_table.visualRect(m_model.index(1));

    const auto unselected = highlighting.outlineForRow(4);
    ASSERT_TRUE(unselected);
    EXPECT_EQ(unselected->rect, QRectF(row4).adjusted(1, 0, -1, 0));
    EXPECT_EQ(unselected->color, namedColor(NamedColor::Accent, m_table.palette()));
    EXPECT_EQ(unselected->lineWidth, 2);

    const auto selected = highlighting.outlineForRow(1);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->rect, QRectF(row1).adjusted(2, 2, -2, -2));
    EXPECT_EQ(selected->color, QColor(Qt::white));

    EXPECT_FALSE(highlighting.outlineForRow(25)); // scrolled out of view
    EXPECT_FALSE(highlighting.outlineForRow(-1));

    // Drawn on the table while its menu is open.
    QMenu menu;
    highlighting.highlightRowWhileMenuShows(4, menu);
    const QImage drawn = m_table.viewport()->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(row4.left() + 1, row4.center().y()).rgb(),
        namedColor(NamedColor::Accent, m_table.palette()).rgb());
    emit menu.aboutToHide();
    EXPECT_EQ(highlighting.highlightedRow(), -1);
}

TEST_F(TableTest, NoOutlineWhileTheTableIsBeingResized)
{
    MenuHighlighting& highlighting = m_table.menuHighlighting();
    TestSupport::spin(300ms);
    ASSERT_TRUE(highlighting.outlineForRow(0));
    m_table.resize(m_table.width() + 10, m_table.height());
    EXPECT_TRUE(highlighting.isInLiveResize());
    EXPECT_FALSE(highlighting.outlineForRow(0));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return highlighting.outlineForRow(0).has_value(); }));
}

TEST(PreviewPopover, IsPlacedBesideItsAnchorAndKeptOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(300, 200);
    struct Case {
        const char* name;
        QRect anchor;
        Qt::Edge edge;
        QPoint origin;
    };
    const Case cases[] = {
        { "right when it fits", QRect(100, 300, 200, 20), Qt::RightEdge, QPoint(306, 210) },
        { "left when the right has no room", QRect(600, 300, 200, 20), Qt::RightEdge, QPoint(294, 210) },
        { "left when asked", QRect(600, 300, 200, 20), Qt::LeftEdge, QPoint(294, 210) },
        { "right when the left has no room", QRect(100, 300, 200, 20), Qt::LeftEdge, QPoint(306, 210) },
        { "kept below the top", QRect(100, 0, 200, 20), Qt::RightEdge, QPoint(306, 0) },
        { "kept above the bottom", QRect(100, 790, 200, 10), Qt::RightEdge, QPoint(306, 600) },
        { "no room on either side", QRect(0, 300, 1000, 20), Qt::RightEdge, QPoint(700, 210) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreviewPopover::placement(c.anchor, size, screen, c.edge), QRect(c.origin, size)) << c.name;
    }
}

namespace {

class PopoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_owner.resize(300, 300);
        m_field = new QLineEdit(&m_owner);
        m_owner.show();
        m_owner.activateWindow();
        m_field->setFocus();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return m_field->hasFocus(); }));
    }

    void showPopover()
    {
        m_popover.setContentSize(QSize(120, 80));
        m_popover.showRelativeTo(QRect(m_owner.mapToGlobal(QPoint(0, 0)), QSize(300, 20)));
    }

    QWidget m_owner;
    QLineEdit* m_field = nullptr;
    PreviewPopover m_popover{ &m_owner };
    QSignalSpy m_closed{ &m_popover, &PreviewPopover::closed };
};

// Counts the key presses that reach the object it watches.
struct KeyCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override
    {
        presses += event->type() == QEvent::KeyPress ? 1 : 0;
        return false;
    }
    int presses = 0;
};

PreviewPopover::CloseReason reasonOf(const QSignalSpy& spy)
{
    return spy.constLast().at(0).value<PreviewPopover::CloseReason>();
}

} // namespace

TEST_F(PopoverTest, KeepsItsIndexAndContentAndLeavesTheFocusWhereItWas)
{
    EXPECT_EQ(m_popover.index(), 0);
    m_popover.setIndex(4);
    auto* content = new QWidget;
    m_popover.setContentWidget(content);
    showPopover();
    EXPECT_TRUE(m_popover.isShown());
    EXPECT_EQ(m_popover.size(), QSize(122, 82));
    EXPECT_EQ(m_popover.index(), 4);
    EXPECT_TRUE(m_field->hasFocus());
    EXPECT_EQ(QApplication::activeWindow(), &m_owner);
    EXPECT_TRUE(m_popover.testAttribute(Qt::WA_ShowWithoutActivating));

    std::unique_ptr<QWidget> taken = m_popover.takeContentWidget();
    EXPECT_EQ(taken.get(), content);
    EXPECT_EQ(m_popover.contentWidget(), nullptr);
}

TEST_F(PopoverTest, EscapeClosesItAndGoesNoFurther)
{
    showPopover();
    KeyCounter counter;
    m_field->installEventFilter(&counter);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_field, &escape);
    EXPECT_EQ(counter.presses, 0);
    EXPECT_FALSE(m_popover.isShown());
    ASSERT_EQ(m_closed.count(), 1);
    EXPECT_EQ(reasonOf(m_closed), PreviewPopover::CloseReason::Escape);

    // Closed, it lets Escape through.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_field, &again);
    EXPECT_EQ(m_closed.count(), 1);
    EXPECT_EQ(counter.presses, 1);
}

TEST_F(PopoverTest, APressElsewhereClosesItAndAPressInsideDoesNot)
{
    auto* content = new QWidget;
    m_popover.setContentWidget(content);
    showPopover();
    QMouseEvent inside(QEvent::MouseButtonPress, QPointF(5, 5), content->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(content, &inside);
    EXPECT_TRUE(m_popover.isShown());

    QMouseEvent outside(QEvent::MouseButtonPress, QPointF(5, 5), m_field->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_field, &outside);
    EXPECT_FALSE(m_popover.isShown());
    ASSERT_EQ(m_closed.count(), 1);
    EXPECT_EQ(reasonOf(m_closed), PreviewPopover::CloseReason::ClickOutside);
}

TEST_F(PopoverTest, ClosesWithItsOwnerAndWhenDismissed)
{
    showPopover();
    m_popover.dismiss();
    EXPECT_EQ(reasonOf(m_closed), PreviewPopover::CloseReason::Requested);
    m_popover.dismiss();
    EXPECT_EQ(m_closed.count(), 1);

    showPopover();
    m_owner.hide();
    EXPECT_FALSE(m_popover.isShown());
    EXPECT_EQ(reasonOf(m_closed), PreviewPopover::CloseReason::OwnerHidden);
}

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

TEST(SteadyScrollBar, RepaintsOnlyWhenARangeOrValueChangeShowsOnScreen)
{
    QWidget window;
    window.resize(40, 300);
    auto* bar = new SteadyScrollBar(Qt::Vertical, &window);
    bar->setGeometry(0, 0, 16, 300);
    bar->setRange(0, 5'000'000); // a hundred thousand rows: the handle is at its smallest
    bar->setPageStep(300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PaintCounter paints(*bar);
    const auto paintsAfter = [&](const std::function<void()>& change) {
        QCoreApplication::processEvents();
        paints.count = 0;
        change();
        QCoreApplication::processEvents();
        return paints.count;
    };
    // What the screen shows of the bar is what painting it now draws.
    const auto showsItsState = [&] { return TestSupport::showsAsPaintedAfresh(*bar); };

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool shows;
    };
    const Case cases[] = {
        { "a row more, the handle at the top", [&] { bar->setMaximum(bar->maximum() + 60); }, false },
        { "scrolled by a row: off the top", [&] { bar->setValue(60); }, true },
        { "scrolled by another row", [&] { bar->setValue(120); }, false },
        { "back to the top", [&] { bar->setValue(0); }, true },
        { "scrolled a third of the way", [&] { bar->setValue(bar->maximum() / 3); }, true },
        { "a row more, the handle in the middle", [&] { bar->setMaximum(bar->maximum() + 60); }, false },
        { "few rows: a long handle", [&] { bar->setRange(0, 200); }, true },
        { "one row more: the handle shortens", [&] { bar->setMaximum(bar->maximum() + 60); }, true },
        { "nothing to scroll", [&] { bar->setRange(0, 0); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(paintsAfter(c.apply) > 0, c.shows);
        EXPECT_TRUE(showsItsState());
    }
}

} // namespace
