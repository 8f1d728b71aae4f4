#include "Settings/InMemoryKeys.h"
#include "SharedValues/Shared.h"
#include "TestSupport.h"
#include "WindowController/PlaceholderWindow.h"
#include "WindowController/WindowController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

class WindowControllersTest : public ::testing::Test {
protected:
    void SetUp() override { SharedValueStore::shared().reset(); }
};

TEST_F(WindowControllersTest, MainWindowVisibilityFollowsTheWindow)
{
    WindowController controller;
    // Nothing is on screen yet, whatever the flag's default says (a start at login shows nothing).
    EXPECT_FALSE(controller.isVisible());
    EXPECT_FALSE(controller.window()->isVisible());

    controller.show();
    EXPECT_TRUE(controller.isVisible());
    EXPECT_TRUE(controller.window()->isVisible());

    controller.hide();
    EXPECT_FALSE(controller.isVisible());
    EXPECT_FALSE(controller.window()->isVisible());

    controller.show();
    controller.window()->close(); // the user closes it
    EXPECT_FALSE(controller.isVisible());
}

TEST_F(WindowControllersTest, TheFirstMainWindowToggleShowsItAndTheNextHidesIt)
{
    WindowController controller;
    controller.toggle();
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_TRUE(Shared<bool>(isMainWindowVisibleKey).get());
    controller.toggle();
    EXPECT_FALSE(controller.window()->isVisible());
    EXPECT_FALSE(Shared<bool>(isMainWindowVisibleKey).get());
}

} // namespace
