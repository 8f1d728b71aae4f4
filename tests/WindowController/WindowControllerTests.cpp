#include "PasteList/PasteListWindowController.h"
#include "RecentHistories/RecentHistoriesWindowController.h"
#include "Settings/InMemoryKeys.h"
#include "SharedValues/Shared.h"
#include "TestSupport.h"
#include "WindowController/PlaceholderWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

class WindowControllersTest : public ::testing::Test {
protected:
    void SetUp() override { SharedValueStore::shared().reset(); }
};

TEST_F(WindowControllersTest, PasteListFlagShowsAndHidesALoadedPanel)
{
    PasteListWindowController controller;
    const Shared<bool> flag(isPasteListVisibleKey);

    flag.set(true); // before the panel exists the flag moves nothing
    EXPECT_FALSE(controller.isWindowLoaded());
    flag.set(false);

    controller.toggle();
    ASSERT_TRUE(controller.isWindowLoaded());
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_TRUE(flag.get());
    EXPECT_TRUE(controller.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    flag.set(false);
    EXPECT_FALSE(controller.window()->isVisible());
    flag.set(true);
    EXPECT_TRUE(controller.window()->isVisible());

    controller.toggle();
    EXPECT_FALSE(flag.get());
    EXPECT_FALSE(controller.window()->isVisible());
    controller.toggle();
    EXPECT_TRUE(flag.get());
    EXPECT_TRUE(controller.window()->isVisible());

    controller.window()->close();
    EXPECT_FALSE(flag.get());
}

TEST_F(WindowControllersTest, PasteListHidesWhenAnotherWindowBecomesActive)
{
    PasteListWindowController controller;
    controller.showPanel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return controller.window()->isActiveWindow(); }));

    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !controller.window()->isVisible(); }));
    EXPECT_FALSE(controller.isVisible());
}

TEST_F(WindowControllersTest, RecentHistoriesToggleFollowsThePanel)
{
    RecentHistoriesWindowController controller;
    controller.toggle();
    ASSERT_TRUE(controller.isWindowLoaded());
    EXPECT_TRUE(controller.isVisible());
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_TRUE(controller.window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));

    controller.toggle();
    EXPECT_FALSE(controller.isVisible());
    EXPECT_FALSE(controller.window()->isVisible());

    controller.toggle();
    controller.window()->close(); // closed by other means: the next toggle shows it again
    EXPECT_FALSE(controller.isVisible());
    controller.toggle();
    EXPECT_TRUE(controller.window()->isVisible());
}

} // namespace
