#include "AppDelegate/AppDelegate.h"
#include "Core/AppPaths.h"
#include "Database/DatabaseWriter.h"
#include "Database/DefaultDatabase.h"
#include "Extensions/PasteboardType.h"
#include "MenuBarExtra/MenuBarExtra.h"
#include "PasteStack/PasteStackWindowController.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Permissions/AccessibilityRequiredWindowController.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/FakeKeyMonitor.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/History/History.h"
#include "Store/RecordQueries.h"
#include "TestClock.h"
#include "TestSupport.h"
#include "WindowController/WindowController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        DefaultDatabase::clear();
        workspace.setFrontmostApplication(
            RunningApplication{ QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), {}, 7 });
    }
    void TearDown() override
    {
        delegate.reset();
        DefaultDatabase::clear();
        SharedValueStore::shared().reset();
    }

    AppDelegate& launch(bool atLogin = false)
    {
        delegate = std::make_unique<AppDelegate>(
            AppServices{ pasteboard, workspace, desktop, grabber, poster, keyMonitor, probe });
        delegate->performLaunch(atLogin);
        return *delegate;
    }

    template <class T> void set(const SharedKey<T>& key, const T& value) { SharedValueStore::shared().set(key, value); }

    void storeHistories(int count)
    {
        TestClock clock;
        for (int i = 0; i < count; ++i) {
            PasteboardItemData item;
            item.setString(QString(PasteboardType::string), QStringLiteral("history %1").arg(i));
            pasteboard.setContent({ item });
            delegate->monitor().checkForChangesInPasteboard();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !delegate->monitor().isCapturing(); }));
            clock.advance(std::chrono::seconds(1)); // distinct copiedAt seconds
        }
    }

    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeDesktop desktop;
    FakeHotKeyGrabber grabber;
    FakeKeyEventPoster poster;
    FakeKeyMonitor keyMonitor;
    FakeAccessibilityProbe probe;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(AppDelegateTest, FirstLaunchPollsAndExplainsMissingKeyboardAccessWithoutSyntheticKeys)
{
    probe.setTrusted(false);
    set(MenuBarExtra::pasteboardMonitorPausedKey, true); // ignored during the first launch
    AppDelegate& app = launch();
    EXPECT_TRUE(app.isDatabaseOpen());
    EXPECT_TRUE(app.monitor().isPolling());
    EXPECT_FALSE(keyMonitor.isRunning());
    EXPECT_EQ(SharedValueStore::shared().get(AccessibilityRequiredWindowController::accessibilitySourceKey),
        AccessibilitySource::TextExpansion);
    EXPECT_TRUE(poster.posted().empty());
    EXPECT_TRUE(app.hasMenuBarExtra());
}

TEST_F(AppDelegateTest, KeyboardAccessGrantedLaterStartsTextExpansion)
{
    probe.setTrusted(false);
    set(AppDelegate::isFirstLaunchKey, false);
    AppDelegate& app = launch();
    EXPECT_FALSE(keyMonitor.isRunning());
    probe.setTrusted(true);
    app.permissionHelper().recheck();
    EXPECT_TRUE(keyMonitor.isRunning());
}

TEST_F(AppDelegateTest, PauseFlagsStopAndRestartAfterTheFirstLaunch)
{
    probe.setTrusted(true);
    set(AppDelegate::isFirstLaunchKey, false);
    AppDelegate& app = launch();
    EXPECT_TRUE(app.monitor().isPolling());
    EXPECT_TRUE(keyMonitor.isRunning());
    set(MenuBarExtra::pasteboardMonitorPausedKey, true);
    set(MenuBarExtra::textExpansionPausedKey, true);
    EXPECT_FALSE(app.monitor().isPolling());
    EXPECT_FALSE(keyMonitor.isRunning());
    set(MenuBarExtra::pasteboardMonitorPausedKey, false);
    EXPECT_TRUE(app.monitor().isPolling());
}

TEST_F(AppDelegateTest, LoginLaunchShowsNoWindowAndTheTrayFollowsItsSetting)
{
    set(AppDelegate::isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    EXPECT_FALSE(app.windowController().isVisible());
    EXPECT_TRUE(app.monitor().isPolling());
    set(AppDelegate::showMenuBarIconKey, false);
    EXPECT_FALSE(app.hasMenuBarExtra());
    set(AppDelegate::showMenuBarIconKey, true);
    EXPECT_TRUE(app.hasMenuBarExtra());
    // The first toggle after a login start shows the main window.
    app.toggleMainWindow();
    EXPECT_TRUE(app.windowController().isVisible());
}

TEST_F(AppDelegateTest, PastingARecentHistoryNeedsEnoughHistoriesAndASuccessfulWriteBack)
{
    set(AppDelegate::isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    storeHistories(2);
    EXPECT_FALSE(app.pasteRecentHistory(3));
    EXPECT_TRUE(poster.posted().empty());

    ASSERT_TRUE(app.pasteRecentHistory(2));
    ASSERT_EQ(poster.posted().size(), 1u);
    EXPECT_EQ(pasteboard.items().first().string(QString(PasteboardType::string)), QStringLiteral("history 0"));
    EXPECT_TRUE(pasteboard.items().first().hasType(QString(PasteboardType::transient)));

    pasteboard.setFailWrites(true);
    EXPECT_FALSE(app.pasteRecentHistory(1));
    EXPECT_EQ(poster.posted().size(), 1u);
}

TEST_F(AppDelegateTest, ShowingAnOpenPasteStackKeepsOneCtrlVGrab)
{
    probe.setTrusted(true);
    set(AppDelegate::isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    PasteStackWindowController& stack = app.pasteStackWindowController();
    stack.showPanel();
    stack.showPanel();
    EXPECT_EQ(grabber.grabbed().size(), 1u);
    EXPECT_TRUE(stack.monitor().isPolling());
    stack.closePanel();
    EXPECT_TRUE(grabber.grabbed().empty());
    EXPECT_FALSE(stack.monitor().isPolling());
}

TEST_F(AppDelegateTest, AnUnopenableDatabaseIsReportedAndNothingIsRecorded)
{
    // A file where the data folder should be: the database cannot be created.
    QDir().mkpath(QFileInfo(AppPaths::dataDirectory()).path());
    QFile blocker(AppPaths::dataDirectory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    set(AppDelegate::isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    EXPECT_FALSE(app.isDatabaseOpen());
    EXPECT_FALSE(DefaultDatabase::get());
    EXPECT_FALSE(app.pasteRecentHistory(1));
    QFile unchanged(AppPaths::dataDirectory());
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), QByteArray("not a folder"));
    QFile::remove(AppPaths::dataDirectory());
}
