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
