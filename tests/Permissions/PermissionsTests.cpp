#include "Permissions/AccessibilityRequiredWindowController.h"
#include "Permissions/AccessibilitySettingView.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Settings/InMemoryKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

class PermissionsTest : public ::testing::Test {
protected:
    void SetUp() override { SharedValueStore::shared().reset(); }

    template <typename T> T* child(QWidget* parent, const char* name)
    {
        return parent->findChild<T*>(QLatin1String(name));
    }

    // An observation of the helper's answer that counts its runs.
    static ObservationToken countRuns(PermissionHelper& helper, int& runs)
    {
        return observe([&] {
            helper.isAccesibilityEnabled();
            ++runs;
        });
    }

    FakeAccessibilityProbe probe;
};

// X11 extensions do not come and go on their own, but a display can be replaced under a running
// program (a restarted X server reached again, a nested server): the answer follows it both ways.
TEST_F(PermissionsTest, HelperFollowsTheDisplayBothWaysAndNotifiesOnlyOnChange)
{
    PermissionHelper helper(probe);
    int runs = 0;
    const ObservationToken token = countRuns(helper, runs);
    EXPECT_TRUE(helper.isAccesibilityEnabled());

    helper.recheck();
    EXPECT_EQ(runs, 1);

    probe.setReport({ true, true, true, false });
    helper.recheck();
    EXPECT_FALSE(helper.isAccesibilityEnabled());
    EXPECT_FALSE(helper.keyboardAccess().xinput);
    EXPECT_EQ(runs, 2);

    probe.setTrusted(true);
    helper.recheck();
    EXPECT_TRUE(helper.isAccesibilityEnabled());
    EXPECT_EQ(runs, 3);
}

// The idle program must not wake up to ask a display whose answer cannot change while the probe's
// connection lives: with access there, only the probe's word that the display went away re-asks.
TEST_F(PermissionsTest, HelperPollsOnlyWhileAccessIsMissingAndAsksAgainWhenTheProbeSaysSo)
{
    PermissionHelper helper(probe);
    int runs = 0;
    const ObservationToken token = countRuns(helper, runs);
    ASSERT_TRUE(probe.isWatched());
    EXPECT_FALSE(helper.isPolling());

    // The display went away; the one reached again lacks XInput 2.2.
    probe.setReport({ true, true, true, false });
    probe.announceChange();
    EXPECT_FALSE(helper.isAccesibilityEnabled());
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(helper.isPolling());

    probe.setTrusted(true);
    helper.recheck();
    EXPECT_TRUE(helper.isAccesibilityEnabled());
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(helper.isPolling());

    // An announcement that changes nothing re-runs no observer.
    const int queries = probe.queries();
    probe.announceChange();
    EXPECT_EQ(probe.queries(), queries + 1);
    EXPECT_EQ(runs, 3);
}

TEST_F(PermissionsTest, HelperStartedWithoutAccessPollsAndStopsWatchingWhenGone)
{
    probe.setTrusted(false);
    {
        PermissionHelper helper(probe);
        EXPECT_TRUE(helper.isPolling());
        EXPECT_FALSE(helper.isAccesibilityEnabled());
    }
    // A probe that outlives its helper calls nothing that is gone.
    EXPECT_FALSE(probe.isWatched());
    probe.announceChange();
}

TEST_F(PermissionsTest, RowShowsTheMarkOrWhatTheServerLacks)
{
    probe.setReport({ true, false, true, false });
    PermissionHelper helper(probe);
    AccessibilitySettingView withDescription(helper, true);
    AccessibilitySettingView withoutDescription(helper, false);

    auto* missing = child<QLabel>(&withDescription, "missing");
    EXPECT_FALSE(missing->isHidden());
    EXPECT_TRUE(missing->text().contains(QStringLiteral("XTest")));
    EXPECT_TRUE(missing->text().contains(QStringLiteral("XInput 2.2")));
    EXPECT_FALSE(missing->text().contains(QStringLiteral("XKB")));
    EXPECT_TRUE(child<QLabel>(&withDescription, "checkmark")->isHidden());
    EXPECT_FALSE(child<QPushButton>(&withDescription, "checkAgain")->isHidden());
    EXPECT_FALSE(child<QLabel>(&withDescription, "presetDescription")->isHidden());
    EXPECT_TRUE(child<QLabel>(&withoutDescription, "presetDescription")->isHidden());

    // "Check Again" asks the display at once.
    probe.setTrusted(true);
    child<QPushButton>(&withDescription, "checkAgain")->click();
    EXPECT_FALSE(child<QLabel>(&withDescription, "checkmark")->isHidden());
    EXPECT_TRUE(missing->isHidden());
    EXPECT_TRUE(child<QLabel>(&withDescription, "presetDescription")->isHidden());
    EXPECT_FALSE(child<QLabel>(&withoutDescription, "checkmark")->isHidden());
}

TEST_F(PermissionsTest, WithoutADisplayTheRowSaysSoInsteadOfNamingExtensions)
{
    const QString text = AccessibilitySettingView::missingText({});
    EXPECT_TRUE(text.contains(QStringLiteral("X11 display")));
    EXPECT_FALSE(text.contains(QStringLiteral("XTest")));
}

TEST_F(PermissionsTest, KeyboardAccessWindowTextFollowsTheSourceWhileOpen)
{
    probe.setTrusted(false);
    PermissionHelper helper(probe);
    AccessibilityRequiredWindowController controller(helper);
    controller.showWindow();
    EXPECT_EQ(controller.window()->windowTitle(), QStringLiteral("Keyboard Access Required"));
    EXPECT_FALSE(controller.window()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(controller.text(),
        QStringLiteral("To paste from Paste Stack with Ctrl+V, “Keyboard access” permission is required."));

    Shared<AccessibilitySource>(accessibilitySourceKey).set(AccessibilitySource::TextExpansion);
    EXPECT_EQ(controller.text(),
        QStringLiteral("To expand snippets into active app, “Keyboard access” permission is required."));
    Shared<AccessibilitySource>(accessibilitySourceKey).set(AccessibilitySource::RecentHistories);
    EXPECT_EQ(
        controller.text(), QStringLiteral("To paste from Recent Histories, “Keyboard access” permission is required."));
    Shared<AccessibilitySource>(accessibilitySourceKey).set(AccessibilitySource::PasteList);
    EXPECT_EQ(controller.text(),
        QStringLiteral("To paste from Paste List into active app, “Keyboard access” permission is required."));

    // The row inside never repeats what the window already says; it stays open once access comes.
    auto* row = controller.window()->findChild<AccessibilitySettingView*>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(child<QLabel>(row, "presetDescription")->isHidden());
    probe.setTrusted(true);
    helper.recheck();
    EXPECT_FALSE(child<QLabel>(row, "checkmark")->isHidden());
    EXPECT_TRUE(controller.window()->isVisible());
}

} // namespace
