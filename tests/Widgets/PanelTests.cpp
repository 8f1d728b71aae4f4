#include "Widgets/KeyPanel.h"
#include "Widgets/NonActivatingPanel.h"
#include "Widgets/WindowBackgroundDrag.h"

#include "Platform/Workspace/FakeWorkspace.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QWindow>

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
// older than the window in front, or the request came before the window was mapped): the panel then asks the
// workspace for it as the user's own request, again and again until it has it or is hidden. A panel that got the
// focus asks nothing.
TEST(KeyPanel, AsksTheWorkspaceForTheFocusUntilItHasItOrIsHidden)
{
    using namespace std::chrono_literals;
    FakeWorkspace workspace;
    KeyPanel panel(workspace);
    panel.showAndActivate();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panel.isActiveWindow(); }));
    TestSupport::spin(400ms);
    EXPECT_TRUE(workspace.activationRequests().isEmpty());
    panel.hide();

    // The window manager keeps the focus where it is (here: the panel's window refuses it, the one way the
    // offscreen platform can refuse it) and does not hear the workspace's requests either, until the panel is
    // given the focus.
    panel.winId();
    QWindow& window = *panel.windowHandle();
    const auto requestsAfter = [&](std::chrono::milliseconds pause) {
        TestSupport::spin(pause);
        return workspace.activationRequests().size();
    };
    for (const bool hiddenInstead : { false, true }) {
        SCOPED_TRACE(hiddenInstead ? "hidden" : "given the focus");
        const qsizetype before = workspace.activationRequests().size();
        window.setFlag(Qt::WindowDoesNotAcceptFocus, true);
        panel.showAndActivate();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return workspace.activationRequests().size() >= before + 3; }, 5s));
        EXPECT_FALSE(panel.isActiveWindow());
        for (const WindowID request : workspace.activationRequests().mid(before)) {
            EXPECT_EQ(request, static_cast<WindowID>(panel.winId()));
        }
        window.setFlag(Qt::WindowDoesNotAcceptFocus, false);
        if (hiddenInstead) {
            panel.hide();
        } else {
            QApplication::setActiveWindow(&panel);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return panel.isActiveWindow(); }));
        }
        const qsizetype asked = requestsAfter(0ms);
        EXPECT_EQ(requestsAfter(700ms), asked);
        panel.hide();
    }
}

// When an alert over the panel goes, the window manager first handles the alert's going and may give the focus to
// the window behind, while Qt already takes the panel for active. The panel waits for the window manager to let go
// of the alert, then asks for the focus until the window manager names the panel, without telling the loss it
// answers for; when the window manager keeps the focus elsewhere, the panel gives up and the loss is told.
TEST(KeyPanel, AsksForTheFocusBackOnceTheWindowManagerLetGoOfItsAlert)
{
    using namespace std::chrono_literals;
    constexpr WindowID behind = 0x2a00007;
    FakeWorkspace workspace;
    workspace.setActivatesOnRequest(false);
    KeyPanel panel(workspace);
    const QSignalSpy deactivations(&panel, &KeyPanel::deactivated);
    const auto panelWindow = static_cast<WindowID>(panel.winId());
    const auto requestsAfter = [&](std::chrono::milliseconds pause) {
        TestSupport::spin(pause);
        return workspace.activationRequests().count(panelWindow);
    };

    for (const bool givenBack : { true, false }) {
        SCOPED_TRACE(givenBack ? "given back" : "kept behind");
        panel.showAndActivate();
        workspace.setActiveWindow(panelWindow);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return panel.isActiveWindow(); }));

        auto* alert
            = new QMessageBox(QMessageBox::Warning, QStringLiteral("Failed"), QString(), QMessageBox::Ok, &panel);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return alert->isActiveWindow(); }));
        workspace.setActiveWindow(static_cast<WindowID>(alert->winId()));
        const qsizetype toldBefore = deactivations.size();
        const qsizetype askedBefore = requestsAfter(0ms);
        alert->accept();

        // The window manager has not handled the alert's going yet: a request now would be undone.
        EXPECT_EQ(requestsAfter(400ms), askedBefore);
        workspace.setActiveWindow(behind);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsAfter(0ms) >= askedBefore + 2; }, 5s));
        EXPECT_EQ(deactivations.size(), toldBefore);

        if (givenBack) {
            workspace.setActiveWindow(panelWindow);
            const qsizetype asked = requestsAfter(0ms);
            EXPECT_EQ(requestsAfter(700ms), asked);
            EXPECT_EQ(deactivations.size(), toldBefore + (panel.isActiveWindow() ? 0 : 1));
        } else {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return deactivations.size() > toldBefore; }, 10s));
            const qsizetype asked = requestsAfter(0ms);
            EXPECT_EQ(requestsAfter(700ms), asked);
        }
        panel.hide();
    }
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
