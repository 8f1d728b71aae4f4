// The hot corner: its geometry on a screen of its own and on the second of two screens side by side or one
// above the other, the pointer tracker, and the panel's moves between parked and slid in.
#include "HistoryPanel/HistoryPanelList.h"
#include "HistoryPanel/HistoryPreviewPresenter.h"
#include "HistoryPanel/HistoryRowModel.h"
#include "RecentHistories/HotCornerGeometry.h"
#include "RecentHistories/HotCornerHandleWindowController.h"
#include "RecentHistories/HotCornerTracker.h"
#include "RecentHistories/RecentHistoriesHotCorner.h"
#include "RecentHistories/RecentHistoriesTestKit.h"
#include "RecentHistories/RecentHistoriesTitleBarMenu.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"

#include "QtPrinters.h"

#include <QAction>
#include <QSignalSpy>

using namespace HotCornerGeometry;
using Position = RecentHistoriesHotCornerPosition;
using TestSupport::waitUntil;

namespace {

const QRect single(0, 0, 1440, 900);
// Two screens side by side: the second starts where the first ends.
const QRect second(1440, 0, 1920, 1080);
// The panel's size with six rows: 287 is 6 × 41 + 8 for the table plus 33 for the title bar.
const QSize sixRows(300, 287);

} // namespace

TEST(HotCornerGeometry, PlacesTheHandleAndThePanelOnTheEdgeOfTheirOwnScreen)
{
    const struct {
        QRect screen;
        Position position;
        QRect handle;
        QPoint slidIn;
        QPoint parked;
    } cases[] = {
        { single, Position::Left, QRect(0, 420, 7, 60), QPoint(0, 306), QPoint(-300, 306) },
        { single, Position::Bottom, QRect(690, 893, 60, 7), QPoint(570, 613), QPoint(570, 900) },
        { single, Position::Right, QRect(1433, 420, 7, 60), QPoint(1140, 306), QPoint(1740, 306) },
        { second, Position::Left, QRect(1440, 510, 7, 60), QPoint(1440, 396), QPoint(1140, 396) },
        { second, Position::Bottom, QRect(2370, 1073, 60, 7), QPoint(2250, 793), QPoint(2250, 1080) },
        { second, Position::Right, QRect(3353, 510, 7, 60), QPoint(3060, 396), QPoint(3660, 396) },
    };
    // Worked case, Right on the single screen: the handle hugs the edge at x 1440 − 7 = 1433 and
    // is centred at y 450 − 30 = 420. Slid in, the panel's left is 1440 − 300 = 1140 and its top
    // is (900 − 287) / 2 = 306, rounded down. On the second screen the same sums start from x
    // 1440, giving a right edge of 3360.
    for (const auto& [screen, position, handle, slidIn, parked] : cases) {
        // Each case is named by its edge and its screen's x, since both screens are checked on the
        // same three edges.
        SCOPED_TRACE(qPrintable(title(position) + QStringLiteral(" on x ") + QString::number(screen.x())));
        EXPECT_EQ(handleFrame(screen, position), handle);
        EXPECT_EQ(slidInFrame(screen, position, sixRows), QRect(slidIn, sixRows));
        EXPECT_EQ(parkedFrame(screen, position, sixRows), QRect(parked, sixRows));
        // The zone that triggers the slide must lie on the screen, touch the handle and fall
        // within the slid-in panel.
        const QRect zone = hotCornerZone(screen, position, sixRows);
        EXPECT_TRUE(screen.contains(zone));
        EXPECT_TRUE(zone.intersects(handleFrame(screen, position)));
        EXPECT_TRUE(slidInFrame(screen, position, sixRows).contains(zone));
    }
}

// A screen below another starts at its y: its pieces go on its own edges, not on the upper screen's.
TEST(HotCornerGeometry, AScreenBelowAnotherUsesItsOwnBottomEdgeAndMiddle)
{
    // This screen starts at y 900, below the single screen. The bottom handle sits at 900 + 900 −
    // 7 = 1793, and the side handles at 900 + 450 − 30 = 1320.
    const QRect below(0, 900, 1440, 900);
    EXPECT_EQ(handleFrame(below, Position::Bottom), QRect(690, 1793, 60, 7));
    EXPECT_EQ(slidInFrame(below, Position::Bottom, sixRows), QRect(QPoint(570, 1513), sixRows));
    EXPECT_EQ(parkedFrame(below, Position::Bottom, sixRows), QRect(QPoint(570, 1800), sixRows));
    EXPECT_EQ(handleFrame(below, Position::Left), QRect(0, 1320, 7, 60));
    EXPECT_EQ(slidInFrame(below, Position::Left, sixRows), QRect(QPoint(0, 1206), sixRows));
    EXPECT_EQ(handleFrame(below, Position::Right), QRect(1433, 1320, 7, 60));
    EXPECT_EQ(slidInFrame(below, Position::Right, sixRows), QRect(QPoint(1140, 1206), sixRows));

    const QRect zone = hotCornerZone(below, Position::Bottom, sixRows);
    const QRect slidIn = slidInFrame(below, Position::Bottom, sixRows);
    // y 1799 is the lower screen's last pixel row. y 899 is the upper screen's last row, which
    // must not count for the lower screen's corner.
    EXPECT_TRUE(pointerIsInside(true, QPoint(720, 1799), zone, slidIn)) << "the lower screen's bottom edge";
    EXPECT_FALSE(pointerIsInside(true, QPoint(720, 899), zone, slidIn)) << "the upper screen's bottom edge";
}

TEST(HotCornerGeometry, ThePointerCountsInTheCornerWhileParkedAndInThePanelWhileSlidIn)
{
    const QRect zone = hotCornerZone(second, Position::Right, sixRows);
    const QRect slidIn = slidInFrame(second, Position::Right, sixRows);
    const QPoint atEdge(3359, 540);
    const QPoint inPanel(3100, 500);
    const QPoint onFirstScreensRightEdge(1439, 540);
    // Parked (true), only the zone counts. x 3359, the second screen's last column, is in. A point
    // where the panel would be is not, and neither is the first screen's edge.
    EXPECT_TRUE(pointerIsInside(true, atEdge, zone, slidIn));
    EXPECT_FALSE(pointerIsInside(true, inPanel, zone, slidIn));
    EXPECT_FALSE(pointerIsInside(true, onFirstScreensRightEdge, zone, slidIn));
    // Slid in (false), the panel's frame counts instead. x 3100 lies within 3060 to 3359, while x
    // 3000 falls left of it.
    EXPECT_TRUE(pointerIsInside(false, inPanel, zone, slidIn));
    EXPECT_FALSE(pointerIsInside(false, QPoint(3000, 500), zone, slidIn));
}

TEST(HotCornerGeometry, TheHandleIsSquareOnTheScreenEdgeSide)
{
    // The zeros are the two corners that touch the screen edge; the other two are rounded by the
    // given radius.
    EXPECT_EQ(handleCornerRadii(Position::Left, 4), (CornerRadii{ 0, 4, 4, 0 }));
    EXPECT_EQ(handleCornerRadii(Position::Bottom, 4), (CornerRadii{ 4, 4, 0, 0 }));
    EXPECT_EQ(handleCornerRadii(Position::Right, 4), (CornerRadii{ 4, 0, 0, 4 }));
}

TEST(HotCornerTracker, ReportsEachCrossingOnce)
{
    QRect region(100, 100, 10, 10);
    QPoint pointer(0, 0);
    HotCornerTracker tracker([&](const QPoint& point) { return region.contains(point); });
    tracker.setPointerSource([&] { return pointer; });
    QSignalSpy entered(&tracker, &HotCornerTracker::entered);
    QSignalSpy exited(&tracker, &HotCornerTracker::exited);

    // Traced: (105,105) enters. (106,106) is still inside and reports nothing. (200,0) exits.
    // (201,0) stays out. (100,100), the region's top-left pixel, enters again. That gives two
    // entries and one exit.
    const QList<QPoint> path{ { 0, 0 }, { 105, 105 }, { 106, 106 }, { 200, 0 }, { 201, 0 }, { 100, 100 } };
    for (const QPoint& point : path) {
        pointer = point;
        tracker.poll();
    }
    EXPECT_EQ(entered.count(), 2);
    EXPECT_EQ(exited.count(), 1);

    // The polls above reported crossings although start() was never called.
    EXPECT_FALSE(tracker.isRunning());
    tracker.start();
    EXPECT_TRUE(tracker.isRunning());
    EXPECT_FALSE(tracker.isInside()); // a new start looks afresh
    tracker.stop();
    EXPECT_FALSE(tracker.isRunning());
}

namespace {

// The panel's hot corner on the second of two screens, the pointer moved by the test.
class HotCornerTest : public RecentHistoriesTest {
protected:
    // The screen and pointer sources are replaced with the fixture's fields before
    // slideOut(false), so the parked frames and each poll use the values a test sets. The final
    // wait makes sure all six rows are loaded before any test measures the panel.
    void SetUp() override
    {
        RecentHistoriesTest::SetUp();
        storeHistories(6);
        Shared<bool>(recentHistoriesHotCornerEnabledKey).set(true);
        makeController();
        controller->showPanel();
        hotCorner().setScreenSource([this] { return screen; });
        hotCorner().tracker().setPointerSource([this] { return pointer; });
        hotCorner().slideOut(false);
        ASSERT_TRUE(waitUntil([&] { return controller->list()->model().rowCount() == 6; }));
    }

    RecentHistoriesHotCorner& hotCorner() { return *controller->hotCorner(); }
    QWidget& panel() { return *controller->window(); }
    HotCornerHandle* handle() { return hotCorner().handle().window(); }
    // The height is fixed at 287, the six-row height; only the width is read from the window.
    QRect slidIn(Position position = Position::Right) const
    {
        return slidInFrame(screen, position, QSize(controller->window()->width(), 287));
    }

    // Polls right after each move, so every move is seen at once and in order.
    void movePointer(const QPoint& to)
    {
        pointer = to;
        hotCorner().tracker().poll();
    }

    // Parked means all three hold: the hot corner reports parked, no slide is animating, and the
    // panel window is hidden.
    bool waitUntilParked()
    {
        return waitUntil([&] { return hotCorner().isParked() && !hotCorner().isAnimating() && !panel().isVisible(); });
    }
    // Slid in means the animation has ended with the panel shown exactly on the frame, so a
    // half-finished slide does not pass.
    bool waitUntilSlidIn(const QRect& frame)
    {
        return waitUntil(
            [&] { return !hotCorner().isAnimating() && panel().isVisible() && panel().geometry() == frame; });
    }

    QRect screen = second;
    // Starts on the second screen, left of the slid-in panel's x 3060, so the pointer is neither
    // in the corner nor in the panel.
    QPoint pointer{ 2000, 500 };
};

} // namespace

TEST_F(HotCornerTest, ThePanelWaitsParkedAndSlidesInWhenThePointerReachesTheEdge)
{
    EXPECT_TRUE(controller->isVisible());
    EXPECT_TRUE(hotCorner().isParked());
    EXPECT_FALSE(panel().isVisible());
    ASSERT_NE(handle(), nullptr);
    EXPECT_TRUE(handle()->isVisible());
    // This is the parked Right handle on the second screen: x 3360 − 7 = 3353, y 540 − 30 = 510.
    EXPECT_EQ(handle()->geometry(), QRect(3353, 510, 7, 60));
    EXPECT_TRUE(hotCorner().tracker().isRunning());

    // (3359, 540) is on the second screen's last pixel column, inside the corner's zone.
    movePointer(QPoint(3359, 540));
    ASSERT_TRUE(waitUntilSlidIn(slidIn()));
    EXPECT_FALSE(hotCorner().isParked());
    EXPECT_FALSE(handle()->isVisible());

    movePointer(QPoint(3100, 500)); // within the panel
    EXPECT_FALSE(hotCorner().isParked());
    // x 2500 is left of the panel's 3060, so the pointer has left the panel and it parks again.
    movePointer(QPoint(2500, 500));
    ASSERT_TRUE(waitUntilParked());
    EXPECT_TRUE(handle()->isVisible());
}

TEST_F(HotCornerTest, APreviewClosesBeforeThePanelSlidesOut)
{
    movePointer(QPoint(3359, 540));
    ASSERT_TRUE(waitUntilSlidIn(slidIn()));
    HistoryPreviewPresenter& preview = controller->list()->preview();
    preview.showPreview(0);
    ASSERT_TRUE(waitUntil([&] { return preview.isShown(); }));
    // Leaving the panel closes the preview at once; this is checked before the slide out has
    // finished.
    movePointer(QPoint(2500, 500));
    EXPECT_FALSE(preview.isShown());
    EXPECT_TRUE(waitUntilParked());
}

TEST_F(HotCornerTest, AfterANewLimitThePanelStaysInUntilThePointerCameBack)
{
    movePointer(QPoint(3359, 540));
    ASSERT_TRUE(waitUntilSlidIn(slidIn()));
    // Two more histories make eight stored, so a limit of seven has a seventh row to show and the
    // panel grows.
    storeHistories(2);
    controller->titleBarMenu()->limitAction(RecentHistoriesLimit::Seven)->trigger();
    // Re-centred on the edge with its new height once the new rows are there.
    const QRect taller = slidInFrame(screen, Position::Right, QSize(panel().width(), 7 * 41 + 8 + 33));
    ASSERT_TRUE(waitUntil([&] { return panel().geometry() == taller; }));

    // The panel grew while the pointer was in it, so leaving does not park it yet. Coming back
    // clears the resized flag, and only the next leave parks it.
    movePointer(QPoint(2500, 500));
    EXPECT_FALSE(hotCorner().isParked());
    movePointer(QPoint(3100, 500)); // back into the panel: the flag is cleared, nothing moves
    EXPECT_FALSE(hotCorner().isResized());
    EXPECT_EQ(panel().geometry(), taller);
    movePointer(QPoint(2500, 500));
    EXPECT_TRUE(waitUntilParked());
}

TEST_F(HotCornerTest, TurningTheHotCornerOffBringsTheParkedPanelInToFloat)
{
    // Turning the hot corner off unparks the panel. It shows at full opacity on its slid-in frame,
    // the handle hides, and the pointer is no longer tracked.
    controller->titleBarMenu()->hotCornerAction()->trigger();
    EXPECT_FALSE(Shared<bool>(recentHistoriesHotCornerEnabledKey).get());
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().geometry(), slidIn());
    EXPECT_EQ(panel().windowOpacity(), 1.0);
    EXPECT_FALSE(handle()->isVisible());
    EXPECT_FALSE(hotCorner().tracker().isRunning());

    // Off, the edge is just an edge.
    movePointer(QPoint(3359, 540));
    movePointer(QPoint(2500, 500));
    EXPECT_TRUE(panel().isVisible());

    controller->titleBarMenu()->hotCornerAction()->trigger(); // on again while shown: parked at once
    EXPECT_TRUE(hotCorner().isParked());
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(handle()->isVisible());
}

TEST_F(HotCornerTest, AnotherEdgeParksThePanelThereAndMovesTheHandle)
{
    // Choosing Bottom parks the panel there at once. On the second screen its handle is centred at
    // x 1440 + 960 − 30 = 2370, at y 1080 − 7 = 1073.
    controller->titleBarMenu()->positionAction(Position::Bottom)->trigger();
    EXPECT_TRUE(hotCorner().isParked());
    EXPECT_EQ(handle()->geometry(), QRect(2370, 1073, 60, 7));
    EXPECT_EQ(handle()->position(), Position::Bottom);

    // y 1079 is the second screen's last pixel row, on its bottom edge.
    movePointer(QPoint(2400, 1079));
    EXPECT_TRUE(waitUntilSlidIn(slidIn(Position::Bottom)));
}

TEST_F(HotCornerTest, ANewScreenSizeMovesTheParkedHandleAndTheSlidInPanel)
{
    // A 1280×1024 second screen has its right edge at 1440 + 1280 = 2720, so the handle moves to x
    // 2713 and y 512 − 30 = 482.
    screen = QRect(1440, 0, 1280, 1024);
    hotCorner().screenGeometryChanged();
    EXPECT_EQ(handle()->geometry(), QRect(2713, 482, 7, 60));

    movePointer(QPoint(2719, 500));
    ASSERT_TRUE(waitUntilSlidIn(slidIn()));
    // The screen goes back to 1920×1080 while the panel is slid in. The panel moves onto the new
    // slid-in frame without the pointer moving.
    screen = QRect(1440, 0, 1920, 1080);
    hotCorner().screenGeometryChanged();
    EXPECT_EQ(panel().geometry(), slidIn());
}

TEST_F(HotCornerTest, HidingThePanelHidesTheHandleAndStopsWatchingThePointer)
{
    controller->hidePanel();
    EXPECT_FALSE(controller->isVisible());
    EXPECT_FALSE(handle()->isVisible());
    EXPECT_FALSE(hotCorner().tracker().isRunning());
    // With tracking stopped, a pointer on the edge does nothing, even after 100 ms of event
    // processing.
    movePointer(QPoint(3359, 540));
    TestSupport::spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(panel().isVisible());
}
