#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/UpdateChecker.h"
#include "CannedNetwork.h"
#include "Core/AppPaths.h"
#include "Database/DatabaseWriter.h"
#include "Database/DefaultDatabase.h"
#include "Extensions/PasteboardType.h"
#include "MainWindow/WindowController.h"
#include "PasteList/PasteListWindowController.h"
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
#include "RecentHistories/RecentHistoriesWindowController.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SettingsWindow/SettingsWindowController.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/History/History.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "TestClock.h"
#include "TestSupport.h"
#include "Tutorial/TutorialView.h"
#include "Tutorial/TutorialWindowController.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>

#include <functional>
#include <map>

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
        delegate = std::make_unique<AppDelegate>(AppServices{ Persistence::shared(), pasteboard, workspace, desktop,
            grabber, poster, keyMonitor, probe, nullptr, nullptr, &network });
        delegate->performLaunch(atLogin);
        return *delegate;
    }

    template <class T> void set(const SharedKey<T>& key, const T& value) { SharedValueStore::shared().set(key, value); }

    void storeHistories(int count)
    {
        for (int i = 0; i < count; ++i) {
            PasteboardItemData item;
            item.setString(QString(PasteboardType::string), QStringLiteral("history %1").arg(i));
            pasteboard.setContent({ item });
            delegate->launch().monitor().checkForChangesInPasteboard();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !delegate->launch().monitor().isCapturing(); }));
            clock.advance(std::chrono::seconds(1)); // distinct copiedAt seconds
        }
    }

    std::optional<QString> pastedText() { return pasteboard.items().first().string(QString(PasteboardType::string)); }

    TestClock clock;

    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeDesktop desktop;
    FakeHotKeyGrabber grabber;
    FakeKeyEventPoster poster;
    FakeKeyMonitor keyMonitor;
    FakeAccessibilityProbe probe;
    CannedNetwork network;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(AppDelegateTest, TheLaunchChecksForUpdatesOnlyWhenTheSwitchIsOnAndAFeedIsSet)
{
    network.body = R"({"version":"0.0.1","url":"https://example.org/get"})";
    set(automaticallyCheckForUpdatesKey, true);
    launch(true);
    EXPECT_TRUE(network.requested.isEmpty()) << "no feed";

    set(automaticallyCheckForUpdatesKey, false);
    set(updateFeedURLKey, QStringLiteral("https://example.org/feed.json"));
    launch(true);
    EXPECT_TRUE(network.requested.isEmpty()) << "the switch is off";

    // The About pane's switch is the update check's own.
    delegate->showSettings();
    set(selectedSettingPaneKey, SettingPane::About);
    auto* automatic = delegate->windows().settingsWindowController().window()->findChild<QCheckBox*>(
        QStringLiteral("automaticallyCheckForUpdates"));
    ASSERT_NE(automatic, nullptr);
    EXPECT_FALSE(automatic->isChecked());
    automatic->click();
    EXPECT_TRUE(delegate->updaterController().automaticallyChecksForUpdates());

    AppDelegate& app = launch(true);
    EXPECT_TRUE(app.updaterController().isChecking());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !app.updaterController().isChecking(); }));
    EXPECT_EQ(network.requested, QList<QUrl>{ QUrl(QStringLiteral("https://example.org/feed.json")) });

    // The menu's item checks again, asked for.
    app.applicationMenu().checkForUpdateMenuItem()->trigger();
    EXPECT_TRUE(app.updaterController().isChecking());
    EXPECT_EQ(app.applicationMenu().checkForUpdateMenuItem()->text(), QStringLiteral("Check for Updates…"));
}

TEST_F(AppDelegateTest, FirstLaunchPollsAndExplainsMissingKeyboardAccessWithoutSyntheticKeys)
{
    probe.setTrusted(false);
    set(pasteboardMonitorPausedKey, true); // ignored during the first launch
    AppDelegate& app = launch();
    EXPECT_TRUE(app.launch().isDatabaseOpen());
    EXPECT_TRUE(app.launch().monitor().isPolling());
    EXPECT_FALSE(keyMonitor.isRunning());
    EXPECT_TRUE(poster.posted().empty());
    EXPECT_TRUE(app.launch().hasMenuBarExtra());
    // The tutorial explains what stays off, and no second window covers it.
    ASSERT_TRUE(app.windows().tutorialWindowController().window()->isVisible());
    EXPECT_FALSE(app.windows().tutorialWindowController().view()->featuresOffText().isEmpty());
    EXPECT_EQ(app.windows().accessibilityRequiredWindowController().window(), nullptr);

    // Once the tutorial is done, text expansion asks for access as on any later launch.
    app.windows().tutorialWindowController().start();
    EXPECT_EQ(SharedValueStore::shared().get(accessibilitySourceKey), AccessibilitySource::TextExpansion);
    ASSERT_NE(app.windows().accessibilityRequiredWindowController().window(), nullptr);
    EXPECT_TRUE(app.windows().accessibilityRequiredWindowController().window()->isVisible());
}

TEST_F(AppDelegateTest, KeyboardAccessGrantedLaterStartsTextExpansionAndLostLaterStopsIt)
{
    probe.setTrusted(false);
    set(isFirstLaunchKey, false);
    AppDelegate& app = launch();
    EXPECT_FALSE(keyMonitor.isRunning());
    probe.setTrusted(true);
    app.launch().permissionHelper().recheck();
    EXPECT_TRUE(keyMonitor.isRunning());

    // Access lost while expansion runs (the display went away) stops it, without any polling.
    EXPECT_FALSE(app.launch().permissionHelper().isPolling());
    set(accessibilitySourceKey, AccessibilitySource::PasteStack);
    probe.setTrusted(false);
    probe.announceChange();
    EXPECT_FALSE(keyMonitor.isRunning());
    EXPECT_EQ(SharedValueStore::shared().get(accessibilitySourceKey), AccessibilitySource::TextExpansion);
}

TEST_F(AppDelegateTest, PauseFlagsStopAndRestartAfterTheFirstLaunch)
{
    probe.setTrusted(true);
    set(isFirstLaunchKey, false);
    AppDelegate& app = launch();
    EXPECT_TRUE(app.launch().monitor().isPolling());
    EXPECT_TRUE(keyMonitor.isRunning());
    set(pasteboardMonitorPausedKey, true);
    set(textExpansionPausedKey, true);
    EXPECT_FALSE(app.launch().monitor().isPolling());
    EXPECT_FALSE(keyMonitor.isRunning());
    set(pasteboardMonitorPausedKey, false);
    EXPECT_TRUE(app.launch().monitor().isPolling());
}

TEST_F(AppDelegateTest, LoginLaunchShowsNoWindowAndTheTrayFollowsItsSetting)
{
    set(isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    EXPECT_FALSE(app.windows().windowController().isVisible());
    EXPECT_TRUE(app.launch().monitor().isPolling());
    set(showMenuBarIconKey, false);
    EXPECT_FALSE(app.launch().hasMenuBarExtra());
    set(showMenuBarIconKey, true);
    EXPECT_TRUE(app.launch().hasMenuBarExtra());
    // The first toggle after a login start shows the main window.
    app.windows().toggleMainWindow();
    EXPECT_TRUE(app.windows().windowController().isVisible());
}

TEST_F(AppDelegateTest, PastingARecentHistoryNeedsEnoughHistoriesAndASuccessfulWriteBack)
{
    set(isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    storeHistories(2);
    EXPECT_FALSE(app.pasteRecentHistory(3));
    EXPECT_TRUE(poster.posted().empty());

    ASSERT_TRUE(app.pasteRecentHistory(2));
    ASSERT_EQ(poster.posted().size(), 1u);
    EXPECT_EQ(pastedText(), QStringLiteral("history 0"));
    EXPECT_TRUE(pasteboard.items().first().hasType(QString(PasteboardType::transient)));

    pasteboard.setFailWrites(true);
    EXPECT_FALSE(app.pasteRecentHistory(1));
    EXPECT_EQ(poster.posted().size(), 1u);
}

TEST_F(AppDelegateTest, ShowingAnOpenPasteStackKeepsOneCtrlVGrab)
{
    probe.setTrusted(true);
    set(isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    PasteStackWindowController& stack = app.windows().pasteStackWindowController();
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
    set(isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    EXPECT_FALSE(app.launch().isDatabaseOpen());
    EXPECT_FALSE(DefaultDatabase::get());
    EXPECT_FALSE(app.pasteRecentHistory(1));
    QFile unchanged(AppPaths::dataDirectory());
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), QByteArray("not a folder"));
    QFile::remove(AppPaths::dataDirectory());
}

TEST_F(AppDelegateTest, EachGlobalShortcutRunsTheActionOfItsName)
{
    probe.setTrusted(true);
    set(isFirstLaunchKey, false);
    delegate = std::make_unique<AppDelegate>(AppServices{ Persistence::shared(), pasteboard, workspace, desktop,
        grabber, poster, keyMonitor, probe, nullptr, nullptr, &network });
    AppDelegate& app = *delegate;
    // Ctrl+Alt+A, Ctrl+Alt+B, ... recorded for the names in turn, before the launch registers the handlers.
    const QStringList names = app.shortcutTable().names();
    ASSERT_EQ(names.size(), 12);
    std::map<QString, FakeHotKeyGrabber::Key> keys;
    for (int i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(
            app.globalShortcuts().setShortcut(names[i], QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_A + i))));
        keys[names[i]]
            = FakeHotKeyGrabber::Key{ 0x61u + static_cast<quint32>(i), Qt::ControlModifier | Qt::AltModifier };
    }
    app.performLaunch(true);
    storeHistories(8); // "history 0" (oldest) to "history 7"
    WindowControllers& windows = app.windows();

    const std::pair<const char*, std::function<bool()>> toggles[] = {
        { "showMainWindow", [&] { return windows.windowController().isVisible(); } },
        { "showPasteList", [&] { return windows.pasteListWindowController().isWindowLoaded(); } },
        { "showPasteStack", [&] { return windows.pasteStackWindowController().isVisible(); } },
        { "showRecentHistories", [&] { return windows.recentHistoriesWindowController().isVisible(); } },
    };
    for (const auto& [name, isShown] : toggles) {
        grabber.release(keys.at(QString::fromLatin1(name)));
        EXPECT_TRUE(isShown()) << name;
    }

    // Each paste makes the pasted history the latest, so in this order pasteHistoryN finds "history 8-N".
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("pasteHistory%1").arg(n);
        grabber.release(keys.at(name));
        EXPECT_EQ(pastedText(), QStringLiteral("history %1").arg(8 - n)) << qPrintable(name);
        EXPECT_EQ(poster.posted().size(), static_cast<std::size_t>(n)) << qPrintable(name);
        clock.advance(std::chrono::seconds(1));
    }
    EXPECT_FALSE(app.shortcutTable().handler(QStringLiteral("pasteHistory9")));
}
