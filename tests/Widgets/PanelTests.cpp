#include "Widgets/KeyPanel.h"
#include "Widgets/NonActivatingPanel.h"
#include "Widgets/WindowBackgroundDrag.h"

#include "Platform/Workspace/FakeWorkspace.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

// The offscreen platform activates every window it shows: that the panel leaves another program active is
// tested on a real X server (PanelsX11Tests).
TEST(NonActivatingPanel, FloatsWithoutEverTakingTheFocus)
{
    NonActivatingPanel panel(nullptr, Qt::FramelessWindowHint);
    const Qt::WindowFlags flags = panel.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlags(Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_X11DoNotAcceptFocus));
}

TEST(KeyPanel, RemembersTheWindowThatWasActiveWhenItWasShown)
{
    FakeWorkspace workspace;
    workspace.setActiveWindow(0x2a00007);
    KeyPanel panel(workspace);
    EXPECT_FALSE(panel.previousWindow());
    panel.showAndActivate();
    EXPECT_EQ(panel.previousWindow(), WindowID(0x2a00007));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panel.isActiveWindow(); }));

    // Shown again while it is the active window: the window it came from stays remembered.
    workspace.setActiveWindow(static_cast<WindowID>(panel.winId()));
    panel.showAndActivate();
    EXPECT_EQ(panel.previousWindow(), WindowID(0x2a00007));

    panel.hide();
    workspace.setActiveWindow(std::nullopt);
    panel.showAndActivate();
    EXPECT_FALSE(panel.previousWindow());
}

// A window manager may leave a panel asked for by a command from another program without the focus (its input is
// older than the window in front): the panel then asks the workspace for it as the user's own request, once. A
// panel that got the focus asks nothing more.
TEST(KeyPanel, AsksTheWorkspaceForTheFocusOnlyWhenItWasNotGivenIt)
{
    using namespace std::chrono_literals;
    FakeWorkspace workspace;
    KeyPanel panel(workspace);
    panel.showAndActivate();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panel.isActiveWindow(); }));
    TestSupport::spin(400ms);
    EXPECT_TRUE(workspace.activationRequests().isEmpty());
    panel.hide();

    // Another window takes the focus as the panel shows, as a window manager that refuses it leaves it.
    QWidget front;
    front.show();
    panel.showAndActivate();
    front.activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return front.isActiveWindow(); }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !workspace.activationRequests().isEmpty(); }, 2s));
    EXPECT_EQ(workspace.activationRequests(), QList<WindowID>{ static_cast<WindowID>(panel.winId()) });
}

TEST(WindowBackgroundDrag, CanBeTurnedOnAndOff)
{
    QWidget window;
    EXPECT_FALSE(isMovableByWindowBackground(&window));
    setMovableByWindowBackground(&window, true);
    setMovableByWindowBackground(&window, true);
    EXPECT_TRUE(isMovableByWindowBackground(&window));
    EXPECT_EQ(window.children().size(), 1);
    setMovableByWindowBackground(&window, false);
    EXPECT_FALSE(isMovableByWindowBackground(&window));
}
