#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/UpdateChecker.h"
#include "CannedNetwork.h"
#include "Core/AppPaths.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/PasteboardType.h"
#include "HistoryRow/HistoryPanelList.h"
#include "HistoryRow/HistoryRowModel.h"
#include "KeypressMonitor/KeypressMonitor.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryListViewController.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/WindowController.h"
#include "PasteList/PasteListModel.h"
#include "PasteList/PasteListPasting.h"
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
#include "Platform/Keyboard/KeyboardSimulator.h"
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
#include "Store/Snippet/Snippet.h"
#include "TestClock.h"
#include "TestSupport.h"
#include "Tutorial/TutorialView.h"
#include "Tutorial/TutorialWindowController.h"
#include "Widgets/MouseSelectionTableView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>

#include <algorithm>
#include <functional>
#include <map>

namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        workspace.setFrontmostApplication(
            RunningApplication{ QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), {}, 7 });
    }
    void TearDown() override
    {
        delegate.reset();
        SharedValueStore::shared().reset();
    }

    AppDelegate& launch(bool atLogin = false)
    {
        delegate = std::make_unique<AppDelegate>(AppServices{ Persistence::shared(), pasteboard, workspace, desktop,
            grabber, keyboard, keyMonitor, probe, nullptr, nullptr, &network });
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
    KeyboardSimulator keyboard{ poster, workspace };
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

// The windows are handed the database the launch opened: what its monitor records is what the main window lists,
// while the paste stack keeps to its own in-memory database.
TEST_F(AppDelegateTest, TheWindowsWorkOnTheDatabaseTheLaunchOpened)
{
    set(isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    ASSERT_TRUE(app.windows().database());
    EXPECT_EQ(app.windows().database()->path(), Persistence::shared().databasePath());
    storeHistories(2);
    app.windows().windowController().show();
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return app.windows().windowController().historyListViewController()->itemCount() == 2; }));
    EXPECT_FALSE(app.launch().monitor().isInMemory());
    EXPECT_TRUE(app.windows().pasteStackWindowController().monitor().isInMemory());
}

TEST_F(AppDelegateTest, WithoutKeyboardAccessAPasteHistoryShortcutWritesBackAndExplainsInsteadOfTyping)
{
    set(isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    storeHistories(2);
    probe.setTrusted(false);
    app.launch().permissionHelper().recheck();
    set(accessibilitySourceKey, AccessibilitySource::PasteStack);

    EXPECT_FALSE(app.pasteRecentHistory(2));
    EXPECT_EQ(pastedText(), QStringLiteral("history 0")); // on the clipboard, to be pasted by hand
    EXPECT_TRUE(poster.posted().empty());
    // Worded as the settings group these shortcuts.
    EXPECT_EQ(SharedValueStore::shared().get(accessibilitySourceKey), AccessibilitySource::RecentHistories);
    ASSERT_TRUE(app.windows().accessibilityRequiredWindowController().window());
    EXPECT_TRUE(app.windows().accessibilityRequiredWindowController().window()->isVisible());
}

// While the paste stack is open it holds Ctrl+V system-wide. Every other paste must send its Ctrl+V past that
// grab: caught by it, the stack's item would be pasted instead of the chosen one and would leave the stack.
TEST_F(AppDelegateTest, WhileTheStackHoldsAnItemEveryOtherPasteSendsItsCtrlVPastTheStacksGrab)
{
    probe.setTrusted(true);
    set(isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    storeHistories(3); // "history 0" (oldest) to "history 2"
    app.windows().database()->write([](Database& db) {
        Snippet::Draft snippet;
        snippet.id = QUuid::createUuid();
        snippet.title = QStringLiteral("Signature");
        snippet.content = QStringLiteral("Kind regards");
        snippet.abbreviation = QStringLiteral("QS");
        insertDrafts(db, QList<Snippet::Draft>{ snippet });
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return app.launch().keypressMonitor()->snippets().size() == 1; }));

    WindowControllers& windows = app.windows();
    PasteStackWindowController& stack = windows.pasteStackWindowController();
    stack.showPanel();
    PasteboardItemData copied;
    copied.setString(QString(PasteboardType::string), QStringLiteral("stacked"));
    pasteboard.setContent({ copied });
    stack.monitor().checkForChangesInPasteboard();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stack.items().size() == 1; }));

    const FakeHotKeyGrabber::Key ctrlV{ 0x76, Qt::ControlModifier };
    const auto isGrabbed = [&] {
        const std::vector<FakeHotKeyGrabber::Key> grabbed = grabber.grabbed();
        return std::find(grabbed.begin(), grabbed.end(), ctrlV) != grabbed.end();
    };
    ASSERT_TRUE(isGrabbed());
    std::vector<bool> grabbedWhenPosted;
    poster.setOnPost([&](const FakeKeyEventPoster::Press& press) {
        if (press.keysym == ctrlV.keysym) {
            grabbedWhenPosted.push_back(isGrabbed());
        }
    });
    workspace.setActiveWindow(4242); // the window the user types in

    const std::pair<const char*, std::function<void()>> pastes[] = {
        { "a paste-history shortcut", [&] { EXPECT_TRUE(app.pasteRecentHistory(2)); } },
        { "a recent history clicked",
            [&] {
                RecentHistoriesWindowController& recents = windows.recentHistoriesWindowController();
                recents.showPanel();
                ASSERT_TRUE(TestSupport::waitUntil([&] { return recents.list()->model().rowCount() > 0; }));
                HistoryPanelList& list = *recents.list();
                list.table().selectionModel()->select(list.model().index(0), QItemSelectionModel::ClearAndSelect);
                list.clickRow(0, Qt::NoModifier);
            } },
        { "a row of the paste list",
            [&] {
                PasteListWindowController& list = windows.pasteListWindowController();
                list.showPanel();
                ASSERT_TRUE(TestSupport::waitUntil([&] { return list.model()->itemAt(0) != nullptr; }));
                list.pasting()->pasteItem(0);
            } },
        { "the main window's Paste",
            [&] {
                WindowController& main = windows.windowController();
                main.show();
                HistoryListViewController& list = *main.historyListViewController();
                ASSERT_TRUE(TestSupport::waitUntil([&] { return list.model()->rowCount() > 0; }));
                list.tableView()->setCurrentIndex(list.model()->index(0));
                list.perform(HistoryAction::Paste);
            } },
        { "a typed abbreviation",
            [&] {
                for (const char character : { 'q', 's' }) {
                    KeyEvent key;
                    key.keysym = quint32(character);
                    key.text = QString(QLatin1Char(character));
                    keyMonitor.type(key);
                }
            } },
    };
    for (const auto& [path, paste] : pastes) {
        SCOPED_TRACE(path);
        const std::size_t before = grabbedWhenPosted.size();
        paste();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return grabbedWhenPosted.size() > before; }));
        EXPECT_EQ(grabbedWhenPosted.size(), before + 1);
        EXPECT_FALSE(grabbedWhenPosted.back()) << "the Ctrl+V went to the stack's grab";
        EXPECT_TRUE(isGrabbed()) << "the stack no longer holds Ctrl+V";
        EXPECT_EQ(stack.items().size(), 1);
    }

    // The user's own Ctrl+V still pastes the stack's item.
    TestSupport::spin(std::chrono::milliseconds(400)); // text expansion puts the user's clipboard back
    grabber.press(ctrlV);
    EXPECT_EQ(pastedText(), QStringLiteral("stacked"));
    EXPECT_TRUE(stack.items().isEmpty());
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
    EXPECT_FALSE(app.windows().database());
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
        grabber, keyboard, keyMonitor, probe, nullptr, nullptr, &network });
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
