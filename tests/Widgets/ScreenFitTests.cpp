// Windows open wholly on their screen: larger ones are made smaller, those partly off it are moved on, each as
// little as needed, also at a scale of 2.
#include "Widgets/ScreenFit.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TEST(ScreenFit, AFrameIsMadeNoLargerThanTheAreaAndMovedOntoItAsLittleAsNeeded)
{
    const QRect available(0, 30, 640, 370); // 1280 x 800 at a scale of 2, under a panel
    const struct {
        const char* name;
        QRect frame;
        QRect expected;
    } cases[] = {
        { "inside: kept", QRect(10, 40, 300, 200), QRect(10, 40, 300, 200) },
        { "larger: as large as the area", QRect(100, 100, 900, 600), QRect(0, 30, 640, 370) },
        { "past the bottom right: moved back", QRect(500, 300, 300, 200), QRect(340, 200, 300, 200) },
        { "past the top left, under the panel", QRect(-200, -50, 300, 200), QRect(0, 30, 300, 200) },
        { "on a screen that is gone", QRect(2000, 10, 700, 100), QRect(0, 30, 640, 100) },
        { "exactly the area", QRect(0, 30, 640, 370), QRect(0, 30, 640, 370) },
    };
    for (const auto& [name, frame, expected] : cases) {
        EXPECT_EQ(ScreenFit::fitted(frame, available), expected) << name;
    }
    EXPECT_EQ(ScreenFit::fitted(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10)) << "no screen";
}

// Each opening fits: the first one, and one after the user left the window partly off the screen; a window
// that fits stays where it is, and none is made smaller than its minimum.
TEST(ScreenFit, AWindowKeptOnScreenFitsEachTimeItIsShownAtEveryScale)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setMinimumSize(200, 150);
    window.resize(available.size() + QSize(300, 200));
    window.move(available.topLeft() + QPoint(-40, 60));
    ScreenFit::keepOnScreen(window);
    window.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return available.contains(window.frameGeometry()); }))
        << testing::PrintToString(window.frameGeometry());
    EXPECT_EQ(window.frameGeometry().size(), available.size()) << "as large as the screen allows";

    window.hide();
    window.resize(300, 200);
    window.move(available.right() - 100, available.bottom() - 50);
    window.show();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return available.contains(window.frameGeometry()); }))
        << testing::PrintToString(window.frameGeometry());
    EXPECT_EQ(window.size(), QSize(300, 200)) << "moved, not made smaller";

    window.hide();
    const QPoint inside = available.topLeft() + QPoint(20, 30);
    window.move(inside);
    window.show();
    TestSupport::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(window.pos(), inside);

    // A window as small as its minimum allows is never made smaller.
    window.hide();
    window.setMinimumSize(available.size() + QSize(50, 50));
    window.show();
    TestSupport::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(window.size(), window.minimumSize());
}
