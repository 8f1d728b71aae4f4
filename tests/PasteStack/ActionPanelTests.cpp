// Where the action panel goes beside the paste stack, on the stack's own screen.
#include "PasteStack/ActionPanelWindowController.h"
#include "PasteStack/PanelTestKit.h"
#include "PasteStack/PasteStackPanel.h"
#include "PasteStack/PasteStackWindowController.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/Persistence.h"
#include "Widgets/NonActivatingPanel.h"

#include "QtPrinters.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <memory>

using namespace PanelTestKit;

// Checks where the action panel goes beside the paste stack, first through the pure placement
// function and then on live windows. The placement puts a 200-wide panel 7 pixels right of the
// stack's frame, or 7 pixels left of it when the right spot would reach the edge of the stack's
// own screen. In both cases the panel keeps the stack's top and height. The fixture tests resize,
// close, reopen and toggle a shown stack, and hover its title-bar buttons while another window is
// active.
TEST(ActionPanel, StandsRightOfTheStackWhenItFitsOnTheStacksScreenElseLeft)
{
    const QRect left(0, 0, 1440, 900);
    const QRect right(1440, 0, 1920, 1080); // a second screen beside the first
    // Worked: a stack at 100 and 300 wide ends at 400, so the panel starts at 407 and ends at 607,
    // inside 1440. At 933 the panel would end at 1440 and goes left instead, to 933 - 7 - 200 =
    // 726. At 932 it ends at 1439 and stays right, at 1239.
    const struct {
        QRect stack;
        QRect screen;
        QRect expected;
    } cases[] = {
        { QRect(100, 100, 300, 287), left, QRect(407, 100, 200, 287) },
        { QRect(1000, 100, 300, 287), left, QRect(793, 100, 200, 287) }, // 1307 + 200 passes 1440
        { QRect(933, 50, 300, 400), left, QRect(726, 50, 200, 400) }, // 1240 + 200 ends exactly at the edge
        { QRect(932, 50, 300, 400), left, QRect(1239, 50, 200, 400) },
        { QRect(1700, 200, 300, 287), right, QRect(2007, 200, 200, 287) }, // the right edge is at 3360, not 1920
        { QRect(3000, 200, 300, 287), right, QRect(2793, 200, 200, 287) },
    };
    for (const auto& [stack, screen, expected] : cases) {
        EXPECT_EQ(ActionPanelWindowController::placement(stack, screen), expected) << stack.x();
    }
}

namespace {

// The paste stack, shown, over a fresh user folder.
class ShownStackTest : public ::testing::Test {
protected:
    // Resets the user folders and shared values before the controller is built, so it reads
    // default settings, then shows the panel so each test starts with a visible stack.
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        stack = std::make_unique<PasteStackWindowController>(pasteStackServices(fakes));
        stack->showPanel();
    }

    PasteStackPanel& panel() { return *stack->panel(); }

    PanelFakes fakes;
    // Declared after the fakes and so destroyed before them, since the controller's services refer
    // into the fakes.
    std::unique_ptr<PasteStackWindowController> stack;
};

} // namespace

TEST_F(ShownStackTest, ActionPanelFollowsTheStackWhenItIsResizedAndHidesWithTheToggle)
{
    PasteStackPanel& panel = this->panel();
    const QRect screen = panel.screen()->geometry();
    // 300 wide, ending about 20 pixels from the screen's right edge: the 207 pixels the action
    // panel needs are not there, so it must go left.
    panel.setGeometry(screen.right() - 320, screen.top() + 40, 300, 300); // no room on the right
    EXPECT_FALSE(panel.isActionPanelShown());

    panel.actionPanelButton()->click();
    ASSERT_TRUE(stack->isActionPanelVisible());
    EXPECT_TRUE(panel.isActionPanelShown());
    NonActivatingPanel& actions = stack->actionPanelWindowController().window();
    EXPECT_TRUE(actions.isVisible());
    // The placement is checked against the stack's frame geometry, decorations included, and the
    // panel lands on its left.
    EXPECT_EQ(actions.geometry(), ActionPanelWindowController::placement(panel.frameGeometry(), screen));
    EXPECT_LT(actions.geometry().x(), panel.geometry().x());

    panel.setGeometry(screen.left() + 20, screen.top() + 40, 260, 350);
    // Moved near the left edge, the stack gets the panel on its right, 7 pixels past the frame,
    // with the stack's new height of 350.
    EXPECT_EQ(actions.geometry(), QRect(panel.frameGeometry().right() + 1 + 7, panel.frameGeometry().y(), 200, 350));

    // Closing hides the action panel but keeps the choice, so showing the stack again brings it
    // back without another click.
    stack->closePanel();
    EXPECT_FALSE(actions.isVisible());
    EXPECT_TRUE(stack->isActionPanelVisible()); // closing the stack keeps the choice
    stack->showPanel();
    EXPECT_TRUE(actions.isVisible());

    panel.actionPanelButton()->click();
    EXPECT_FALSE(stack->isActionPanelVisible());
    EXPECT_FALSE(panel.isActionPanelShown());
    EXPECT_FALSE(actions.isVisible());
}

// The stack is never the active window, yet hovering its title-bar buttons says what they do, and screen readers
// name them.
TEST_F(ShownStackTest, TheStacksButtonsShowTheirTooltipsWhileAnotherWindowIsActive)
{
    PasteStackPanel& panel = this->panel();
    QWidget typingIn;
    typingIn.show();
    typingIn.activateWindow();
    // Activation arrives asynchronously from the window system, so it is waited for before
    // checking that the stack is not active.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return typingIn.isActiveWindow(); }));
    ASSERT_FALSE(panel.isActiveWindow());

    const struct {
        QToolButton* button;
        QString name;
    } cases[] = {
        { panel.actionPanelButton(), QStringLiteral("Actions") },
        { panel.comboActionButton(), QStringLiteral("Clear Paste Stack") },
    };
    for (const auto& [button, name] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(button->accessibleName(), name);
        // Hidden first so that the wait sees this button's tooltip, not one left over from the
        // previous case.
        QToolTip::hideText();
        QTest::mouseMove(button, button->rect().center());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == name; }));
    }
    QToolTip::hideText();
}
