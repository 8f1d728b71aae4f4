#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/LoginItem.h"
#include "AppDelegate/UpdateChecker.h"
#include "CannedNetwork.h"
#include "Core/AppPaths.h"
#include "Database/DatabasePool.h"
#include "Database/DatabaseQueue.h"
#include "Database/DatabaseWriter.h"
#include "Database/Statement.h"
#include "DiskFaults.h"
#include "Extensions/PasteboardType.h"
#include "FakePlatform.h"
#include "HistoryPanel/HistoryPanelList.h"
#include "HistoryPanel/HistoryRowModel.h"
#include "ImageFixtures.h"
#include "KeypressMonitor/KeypressMonitor.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryListViewController.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/Sidebar/SidebarModel.h"
#include "MainWindow/Sidebar/SidebarNode.h"
#include "MainWindow/Sidebar/SidebarOutlineView.h"
#include "MainWindow/Sidebar/SidebarViewController.h"
#include "MainWindow/WindowController.h"
#include "PasteList/PasteListModel.h"
#include "PasteList/PasteListPasting.h"
#include "PasteList/PasteListWindowController.h"
#include "PasteStack/PasteStackPanel.h"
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
#include "Platform/Notifications/FakeNotifications.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "RecentHistories/RecentHistoriesWindowController.h"
#include "Settings/HistoryList.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SettingsWindow/SettingsWindowController.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/AssetHistory.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/History.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryCount.h"
#include "Store/History/HistoryListEntries.h"
#include "Store/History/HistorySearchTexts.h"
#include "Store/History/NewestHistories.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/InMemoryDatabase.h"
#include "Store/Schema/StoreSchema.h"
#include "Store/Snippet/Snippet.h"
#include "Store/UUIDText.h"
#include "TestClock.h"
#include "TestFonts.h"
#include "TestSupport.h"
#include "Tutorial/TutorialView.h"
#include "Tutorial/TutorialWindowController.h"
#include "Widgets/MouseSelectionTableView.h"
#include "Widgets/NoticeWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <mutex>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <system_error>

namespace {

constexpr int manyHistories = 100'000;

// A paste-history shortcut pressed, waited for until its read on a worker has ended: whether it pasted.
bool pasteRecentHistory(AppDelegate& app, int n)
{
    const auto outcome = std::make_shared<std::optional<PasteOutcome>>();
    app.pasteRecentHistory(n, [outcome](PasteOutcome result, const QList<History>&) { *outcome = result; });
    return TestSupport::waitUntil([&] { return outcome->has_value(); }) && **outcome == PasteOutcome::Pasted;
}

// Rows a run of a statement may walk for each row it returns or changes (an index walked in order with each row
// tested against a search), and beyond those.
constexpr qint64 walkedPerRow = 4;
constexpr qint64 walkedBeyondRows = 500;

// What the runs of one statement did at most.
struct StatementCost {
    qint64 mostRows = 0; // returned or changed by one run
    std::optional<Statement::Run> overlongWalk; // the first run that walked more rows than its own allow
};

// Every statement prepared while it lives, on any thread: its SQL with as many NULLs as it takes parameters, and
// what its runs cost.
class RecordedStatements {
public:
    RecordedStatements()
    {
        Statement::setPreparationObserver([this](const QString& sql, int parameterCount) {
            const std::lock_guard lock(m_mutex);
            m_statements.insert(sql, parameterCount);
        });
        Statement::setRunObserver([this](const QString& sql, const Statement::Run& run) {
            const std::lock_guard lock(m_mutex);
            StatementCost& cost = m_costs[sql];
            cost.mostRows = std::max(cost.mostRows, run.rows);
            if (!cost.overlongWalk && run.walkedRows > walkedPerRow * run.rows + walkedBeyondRows) {
                cost.overlongWalk = run;
            }
        });
    }
    ~RecordedStatements()
    {
        Statement::setPreparationObserver({});
        Statement::setRunObserver({});
    }

    RecordedStatements(const RecordedStatements&) = delete;
    RecordedStatements& operator=(const RecordedStatements&) = delete;

    QList<SqlStatement> statements() const
    {
        const std::lock_guard lock(m_mutex);
        QList<SqlStatement> statements;
        for (auto it = m_statements.cbegin(); it != m_statements.cend(); ++it) {
            statements.append({ it.key(), QList<SqlValue>(it.value(), SqlValue()) });
        }
        return statements;
    }
    QHash<QString, StatementCost> costs() const
    {
        const std::lock_guard lock(m_mutex);
        return m_costs;
    }

private:
    mutable std::mutex m_mutex;
    QHash<QString, int> m_statements;
    QHash<QString, StatementCost> m_costs;
};

// Histories as the capture stores them (one text row each), one second apart and ending a second before `now`;
// every tenth a link. Written by SQLite itself, so that making 100,000 takes a moment.
void storeManyHistories(DatabaseWriter& database, qint64 now)
{
    database.write([&](Database& db) {
        db.execute(QStringLiteral(R"(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)
            INSERT INTO "histories" ("title", "createdAt", "copiedAt", "appID", "hash", "contentType", "metadata")
            SELECT CASE WHEN i % 10 = 0 THEN 'https://example.com/' || i
                        ELSE 'copy ' || i || ' of the invoice batch ' || (i % 97) END,
                   ? - ? + i - 1, ? - ? + i - 1, NULL, 'hash' || i, CASE WHEN i % 10 = 0 THEN 2 ELSE 1 END,
                   '{"itemCount":1,"itemSizes":[40]}'
            FROM n)"),
            { SqlValue(qint64(manyHistories)), SqlValue(now), SqlValue(qint64(manyHistories)), SqlValue(now),
                SqlValue(qint64(manyHistories)) });
        db.execute(QStringLiteral(R"(
            INSERT INTO "pasteboardItems" ("historyID", "type", "data")
            SELECT "id", 'public.utf8-plain-text', CAST("title" AS BLOB) FROM "histories")"));
    });
}

// A line of a plan that reads a whole table of histories or their rows without an index.
bool scansTheHistories(const QString& line)
{
    static const QRegularExpression scan(QStringLiteral(R"(^SCAN (histories|pasteboardItems)$)"));
    return scan.match(line).hasMatch();
}

// Checks that the window lies wholly in its screen's available area, its frame included, and that every control
// in it lies wholly inside it (but those a scroll area scrolls), no button squeezed below its size.
void expectWhole(QWidget* window, const std::string& name)
{
    ASSERT_NE(window, nullptr) << name;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isVisible(); })) << name;
    QCoreApplication::processEvents(); // the layouts settle
    const QRect available = window->screen()->availableGeometry();
    // A window manager frames and places a window some time after it is mapped.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return available.contains(window->frameGeometry()); }))
        << name << ": " << testing::PrintToString(window->frameGeometry()) << " on "
        << testing::PrintToString(available);
    const auto scrolled = [window](const QWidget* widget) {
        for (const QWidget* parent = widget->parentWidget(); parent && parent != window;
             parent = parent->parentWidget()) {
            const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
            if (area && area->viewport() == parent) {
                return true;
            }
        }
        return false;
    };
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(child) || qobject_cast<QLineEdit*>(child)
            || qobject_cast<QAbstractScrollArea*>(child);
        // A field's own buttons (its clear button) are the field's.
        const bool part = qobject_cast<QLineEdit*>(child->parentWidget());
        if (!control || part || !child->isVisible() || child->isWindow() || scrolled(child)) {
            continue;
        }
        const QRect shown(child->mapTo(window, QPoint(0, 0)), child->size());
        const std::string what = name + ": " + child->metaObject()->className() + " "
            + child->accessibleName().toStdString() + " " + testing::PrintToString(shown);
        EXPECT_TRUE(window->rect().contains(shown)) << what;
        if (qobject_cast<QAbstractButton*>(child)) {
            EXPECT_GE(child->width(), child->minimumSizeHint().width()) << what;
            EXPECT_GE(child->height(), child->minimumSizeHint().height()) << what;
        }
    }
}

class AppDelegateTest : public ::testing::Test, protected FakePlatform {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        workspace.setFrontmostApplication(RunningApplication{
            QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), {}, TestSupport::fakeProcessID(1) });
    }
    void TearDown() override
    {
        if (delegate) {
            EXPECT_TRUE(TestSupport::waitUntil([&] { return !delegate->launch().isCheckingStore(); }));
        }
        // Alerts that stand alone outlive the delegate: none is left over for the next test to find.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(window) && !window->parent()) {
                delete window;
            }
        }
        delegate.reset();
        SharedValueStore::shared().reset();
    }

    AppDelegate& launch(bool atLogin = false)
    {
        delegate = std::make_unique<AppDelegate>(
            AppServices{ Persistence::shared(), FaviconFiles::shared(), InMemoryDatabase::shared(), pasteboard,
                workspace, desktop, grabber, keyboard, keyMonitor, probe, nullptr, nullptr, &network, &notifications });
        delegate->performLaunch(atLogin);
        return *delegate;
    }

    template <class T> void set(const SharedKey<T>& key, const T& value) { SharedValueStore::shared().set(key, value); }

    void storeHistories(int count)
    {
        for (int i = 0; i < count; ++i) {
            copy(QStringLiteral("history %1").arg(i));
            clock.advance(std::chrono::seconds(1)); // distinct copiedAt seconds
        }
    }

    // Another program copies the text and the monitor records it.
    void copy(const QString& text)
    {
        PasteboardItemData item;
        item.setString(QString(PasteboardType::string), text);
        pasteboard.setContent({ item });
        delegate->launch().monitor().checkForChangesInPasteboard();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !delegate->launch().monitor().isCapturing(); }));
    }

    std::optional<QString> pastedText() { return pasteboard.items().value(0).string(QString(PasteboardType::string)); }

    // The alerts saying the database cannot be used, on screen.
    static QList<QMessageBox*> databaseAlerts()
    {
        QList<QMessageBox*> alerts;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box && box->isVisible() && box->windowTitle() == QStringLiteral("Quorvane Cannot Open Its Database")) {
                alerts.append(box);
            }
        }
        return alerts;
    }

    // Launches and waits for the check of the database and data folder that the launch starts.
    AppDelegate& launchAndCheck()
    {
        AppDelegate& app = launch(true);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !app.launch().isCheckingStore(); }));
        TestSupport::spin(std::chrono::milliseconds(50)); // reports queued to the main thread arrive
        return app;
    }

    // Gives the file a time of change a day ago, long before any launch of the test.
    static void makeOld(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }

    // A database of the program's schema with `count` histories of a few kilobytes each, closed again.
    static void storeLargeHistories(int count)
    {
        auto db = StoreSchema::openDatabase(Persistence::shared());
        db->write([&](Database& database) {
            for (int i = 0; i < count; ++i) {
                History::Draft history;
                history.id = QUuid::createUuid();
                history.title = QString(1000, QChar(u'a' + i % 26));
                insertDrafts(database, QList<History::Draft>{ history });
            }
        });
    }

    TestClock clock;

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

    // The menu's item checks again, asked for, and tells the outcome in a notice of its own.
    app.applicationMenu().checkForUpdateMenuItem()->trigger();
    EXPECT_TRUE(app.updaterController().isChecking());
    EXPECT_EQ(app.applicationMenu().checkForUpdateMenuItem()->text(), QStringLiteral("Check for Updates…"));
    QMessageBox* notice = nullptr;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto shown = std::find_if(windows.begin(), windows.end(),
            [](QWidget* window) { return qobject_cast<QMessageBox*>(window) && window->isVisible(); });
        notice = shown != windows.end() ? qobject_cast<QMessageBox*>(*shown) : nullptr;
        return notice != nullptr;
    }));
    if (notice) {
        EXPECT_EQ(notice->text(), QStringLiteral("Quorvane is up to date."));
    }
}

// The autostart entry is the user's file as much as the program's: the box shows what it holds each time Settings
// opens, and a failure names the folder the user's environment really puts it in.
TEST_F(AppDelegateTest, TheLaunchAtLoginBoxShowsTheEntryEachTimeAndAFailureNamesItsFolder)
{
    AppDelegate& app = launch(true);
    const auto openGeneralPane = [&] {
        app.showSettings();
        set(selectedSettingPaneKey, SettingPane::General);
        return app.windows().settingsWindowController().window();
    };
    QWidget* window = openGeneralPane();
    auto* box = window->findChild<QCheckBox*>(QStringLiteral("launchAtLogin"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());

    const LoginItem item;
    ASSERT_EQ(item.setEnabled(true), std::nullopt); // by another tool, with the window closed
    window->close();
    openGeneralPane();
    EXPECT_TRUE(box->isChecked());
    QFile emptied(LoginItem::filePath());
    ASSERT_TRUE(emptied.open(QIODevice::WriteOnly | QIODevice::Truncate));
    emptied.close();
    window->close();
    openGeneralPane();
    EXPECT_FALSE(box->isChecked());

    // A file where the folder should be: the entry cannot be written, whoever runs the test.
    ASSERT_TRUE(QDir(LoginItem::folderPath()).removeRecursively());
    QFile blocking(LoginItem::folderPath());
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    box->click();
    EXPECT_FALSE(box->isChecked());
    auto* error = window->findChild<QLabel*>(QStringLiteral("launchAtLoginError"));
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(LoginItem::folderPath(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart"));
    EXPECT_TRUE(error->text().contains(QStringLiteral("could not be written to %1: ").arg(LoginItem::folderPath())))
        << error->text().toStdString();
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

// The tutorial's start button ends the first launch and then opens the main window, whose sidebar has every section
// open as on a first launch without the tutorial; once the user opens or closes one, the next window keeps that.
TEST_F(AppDelegateTest, TheMainWindowTheTutorialOpensHasEverySidebarSectionOpen)
{
    probe.setTrusted(true);
    AppDelegate& app = launch(); // the first: the tutorial opens
    TutorialWindowController& tutorial = app.windows().tutorialWindowController();
    ASSERT_TRUE(tutorial.window()->isVisible());
    QTest::mouseClick(tutorial.view()->startButton(), Qt::LeftButton);
    ASSERT_FALSE(tutorial.window()->isVisible());

    const auto section = [](WindowController& window, const char* identifier) {
        const SidebarModel& model = *window.sidebar()->model();
        return model.indexOf(findNode(QString::fromLatin1(identifier), model.content()));
    };
    const auto isOpen = [&](WindowController& window, const char* identifier) {
        return window.sidebar()->outlineView()->isExpanded(section(window, identifier));
    };
    WindowController& first = app.windows().windowController();
    ASSERT_TRUE(first.isVisible());
    for (const char* identifier : { "ClipboardSection", "SnippetsSection", "FolderSection" }) {
        EXPECT_TRUE(isOpen(first, identifier)) << identifier;
    }

    first.sidebar()->outlineView()->collapse(section(first, "SnippetsSection"));
    delegate.reset();
    WindowController& next = launch().windows().windowController();
    EXPECT_TRUE(isOpen(next, "ClipboardSection"));
    EXPECT_FALSE(isOpen(next, "SnippetsSection"));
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
    EXPECT_FALSE(pasteRecentHistory(app, 3));
    EXPECT_TRUE(poster.posted().empty());

    ASSERT_TRUE(pasteRecentHistory(app, 2));
    ASSERT_EQ(poster.posted().size(), 1u);
    EXPECT_EQ(pastedText(), QStringLiteral("history 0"));
    EXPECT_TRUE(pasteboard.items().value(0).hasType(QString(PasteboardType::transient)));

    pasteboard.setFailWrites(true);
    EXPECT_FALSE(pasteRecentHistory(app, 1));
    EXPECT_EQ(poster.posted().size(), 1u);
}

// The paste-history shortcut reads only the history it pastes: of the newer ones, only the order's index, so that a
// long text among them is not read. SQLite's largest block while it pastes tells: reading such a text, even to cut
// it, takes a block as large as the text.
TEST_F(AppDelegateTest, APasteHistoryShortcutReadsNoLongTextAmongTheNewerHistories)
{
    set(isFirstLaunchKey, false);
    AppDelegate& app = launchAndCheck();
    storeHistories(2); // "history 0", then "history 1"
    constexpr qsizetype longText = 16 * 1024 * 1024;
    History::Draft newest;
    newest.id = QUuid::createUuid();
    newest.title = QString(longText, u'x');
    newest.contentType = ContentType::PlainText;
    newest.hash = QStringLiteral("long text");
    newest.copiedAt = Clock::now().addSecs(60);
    newest.createdAt = newest.copiedAt;
    app.windows().database()->write([&](Database& db) { insertDrafts(db, QList<History::Draft>{ newest }); });
    const auto largestBlockSinceLastAsked = [] {
        sqlite3_int64 current = 0;
        sqlite3_int64 largest = 0;
        EXPECT_EQ(sqlite3_status64(SQLITE_STATUS_MALLOC_SIZE, &current, &largest, 1), SQLITE_OK);
        return largest;
    };

    largestBlockSinceLastAsked();
    ASSERT_TRUE(pasteRecentHistory(app, 3));
    EXPECT_EQ(pastedText(), QStringLiteral("history 0"));
    EXPECT_LT(largestBlockSinceLastAsked(), longText / 16);

    // What reading the long text costs, as the check above would see it.
    ASSERT_TRUE(fetchHistory(*app.windows().database(), *newest.id));
    EXPECT_GE(largestBlockSinceLastAsked(), longText);
}

// Two copies within one second: the paste-the-latest shortcut pastes the one made last.
TEST_F(AppDelegateTest, ThePasteTheLatestShortcutPastesTheLaterOfTwoCopiesOfOneSecond)
{
    set(isFirstLaunchKey, false);
    AppDelegate& app = launch(true);
    copy(QStringLiteral("older"));
    copy(QStringLiteral("newer"));
    ASSERT_TRUE(pasteRecentHistory(app, 1));
    EXPECT_EQ(pastedText(), QStringLiteral("newer"));
    ASSERT_TRUE(pasteRecentHistory(app, 2));
    EXPECT_EQ(pastedText(), QStringLiteral("older"));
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

    EXPECT_FALSE(pasteRecentHistory(app, 2));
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
        { "a paste-history shortcut", [&] { EXPECT_TRUE(pasteRecentHistory(app, 2)); } },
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
                list.perform(HistoryVerb::Paste);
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
    // The stack's item is read on a worker before it is pasted.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return pastedText() == QStringLiteral("stacked"); }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return stack.items().isEmpty(); }));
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
    EXPECT_EQ(databaseAlerts().size(), 1);
    EXPECT_FALSE(app.windows().database());
    EXPECT_FALSE(pasteRecentHistory(app, 1));
    QFile unchanged(AppPaths::dataDirectory());
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), QByteArray("not a folder"));
    QFile::remove(AppPaths::dataDirectory());
}

// SQLite would open a file it may not write for reading only: the launch would show nothing while every copy
// failed, and went on failing once the file could be written again.
TEST_F(AppDelegateTest, ADatabaseThatOpensOnlyForReadingIsReportedOnce)
{
    storeLargeHistories(1);
    const QString path = Persistence::shared().databasePath();
    const QByteArray before = fileBytes(path);
    set(isFirstLaunchKey, false);
    {
        const UnwritableFile unwritable(path);
        if (!unwritable.isActive()) {
            GTEST_SKIP() << "this file system cannot make a file unwritable for root";
        }
        AppDelegate& app = launchAndCheck();
        EXPECT_FALSE(app.launch().isDatabaseOpen());
        EXPECT_EQ(databaseAlerts().size(), 1);
    }
    EXPECT_EQ(fileBytes(path), before);
}

// Damage inside the file once showed as an empty history, an invitation to delete the file that still held
// everything. It is reported as a database that cannot be opened, once, though the check and the statements
// that meet the damage both tell; nothing is recorded into it and no file beside it is removed.
TEST_F(AppDelegateTest, ADamagedDatabaseIsReportedOnceAndLeftAsItIs)
{
    storeLargeHistories(300);
    const QString orphanName = UUIDText::uppercase(QUuid::createUuid());
    ASSERT_TRUE(Persistence::shared().saveAsset("left by a crash", orphanName));
    const QString orphan = *Persistence::shared().assetPath(orphanName);
    makeOld(orphan);
    const QByteArray damaged = damageDatabasePages(Persistence::shared().databasePath(), 0.5, 4);
    ASSERT_FALSE(damaged.isEmpty());
    set(isFirstLaunchKey, false);
    AppDelegate& app = launchAndCheck();

    EXPECT_EQ(databaseAlerts().size(), 1);
    EXPECT_FALSE(app.launch().isDatabaseOpen());
    EXPECT_FALSE(app.launch().monitor().isPolling());
    EXPECT_TRUE(QFileInfo::exists(orphan));
    delegate.reset();
    EXPECT_EQ(fileBytes(Persistence::shared().databasePath()), damaged);
}

TEST_F(AppDelegateTest, AFileThatIsNoDatabaseIsReportedOnce)
{
    QDir().mkpath(AppPaths::dataDirectory());
    QFile file(Persistence::shared().databasePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    set(isFirstLaunchKey, false);
    AppDelegate& app = launchAndCheck();
    EXPECT_FALSE(app.launch().isDatabaseOpen());
    EXPECT_EQ(databaseAlerts().size(), 1);
    EXPECT_EQ(fileBytes(Persistence::shared().databasePath()), QByteArray(8192, 'x'));
}

// An asset file is written before the row that names it is committed: a crash in between leaves a file no row
// will ever name.
TEST_F(AppDelegateTest, FilesNoHistoryNamesGoAtTheStartAndLiveOnesStay)
{
    const QString live = UUIDText::uppercase(QUuid::createUuid());
    const QString orphan = UUIDText::uppercase(QUuid::createUuid());
    const QString orphanIcon = UUIDText::uppercase(QUuid::createUuid());
    ASSERT_TRUE(Persistence::shared().saveAsset("live", live));
    ASSERT_TRUE(Persistence::shared().saveAsset("orphan", orphan));
    ASSERT_TRUE(FaviconFiles::shared().saveFavicon("icon", orphanIcon));
    insertAssetHistory(*StoreSchema::openDatabase(Persistence::shared()), live);
    for (const QString& path : { *Persistence::shared().assetPath(live), *Persistence::shared().assetPath(orphan),
             FaviconFiles::shared().directory() + QLatin1Char('/') + orphanIcon }) {
        makeOld(path);
    }
    set(isFirstLaunchKey, false);
    AppDelegate& app = launchAndCheck();
    EXPECT_TRUE(app.launch().isDatabaseOpen());
    EXPECT_EQ(Persistence::shared().readAsset(live), QByteArray("live"));
    EXPECT_FALSE(Persistence::shared().readAsset(orphan));
    EXPECT_FALSE(FaviconFiles::shared().faviconData(orphanIcon));
    EXPECT_TRUE(databaseAlerts().isEmpty());
}

// The paste stack's database ends with the process; the favicon files of its histories would not.
TEST_F(AppDelegateTest, ThePasteStacksHistoriesGoWithTheirFaviconsAtQuit)
{
    set(isFirstLaunchKey, false);
    AppDelegate& app = launchAndCheck();
    auto stack = InMemoryDatabase::shared().database();
    History::Draft inStack;
    inStack.id = QUuid::createUuid();
    stack->write([&](Database& database) { insertDrafts(database, QList<History::Draft>{ inStack }); });
    History::Draft recorded;
    recorded.id = QUuid::createUuid();
    app.windows().database()->write(
        [&](Database& database) { insertDrafts(database, QList<History::Draft>{ recorded }); });
    const QString stackIcon = UUIDText::uppercase(*inStack.id);
    const QString recordedIcon = UUIDText::uppercase(*recorded.id);
    ASSERT_TRUE(FaviconFiles::shared().saveFavicon("stack", stackIcon));
    ASSERT_TRUE(FaviconFiles::shared().saveFavicon("recorded", recordedIcon));

    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));

    EXPECT_EQ(stack->read([](Database& database) { return HistoryCount::fetch(database); }), 0);
    EXPECT_FALSE(FaviconFiles::shared().faviconData(stackIcon));
    EXPECT_EQ(FaviconFiles::shared().faviconData(recordedIcon), QByteArray("recorded"));
}

TEST_F(AppDelegateTest, EachGlobalShortcutRunsTheActionOfItsName)
{
    probe.setTrusted(true);
    set(isFirstLaunchKey, false);
    delegate = std::make_unique<AppDelegate>(
        AppServices{ Persistence::shared(), FaviconFiles::shared(), InMemoryDatabase::shared(), pasteboard, workspace,
            desktop, grabber, keyboard, keyMonitor, probe, nullptr, nullptr, &network });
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
        // The histories are read on a worker before the paste.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return poster.posted().size() == static_cast<std::size_t>(n); }))
            << qPrintable(name);
        EXPECT_EQ(pastedText(), QStringLiteral("history %1").arg(8 - n)) << qPrintable(name);
        clock.advance(std::chrono::seconds(1));
    }
    EXPECT_FALSE(app.shortcutTable().handler(QStringLiteral("pasteHistory9")));
}

// Every window opens wholly on the screen, nothing of it cut, at scale 1 and 2: the 1280 x 1024 screen of the
// tests is 640 x 512 at scale 2, as small as a laptop's at that scale.
TEST_F(AppDelegateTest, EveryWindowOpensWhollyOnTheScreenWithNothingCutAtEveryScale)
{
    set(recentHistoriesLimitKey, RecentHistoriesLimit::Twelve); // the tallest recents
    probe.setTrusted(true);
    AppDelegate& app = launch(); // the first: the tutorial opens
    WindowControllers& windows = app.windows();
    expectWhole(windows.tutorialWindowController().window(), "tutorial");
    windows.tutorialWindowController().start();
    storeHistories(12);

    WindowController& controller = windows.windowController();
    ASSERT_TRUE(controller.isVisible());
    expectWhole(controller.mainWindow(), "main window");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return controller.historyListViewController()->itemCount() == 12; }));
    QMainWindow* window = controller.mainWindow();
    HistoryTableView* list = controller.historyListViewController()->tableView();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window)); // its menu's keys work in it
    list->setFocus();
    const auto sheet = [&] { return window->findChild<QDialog*>(); };
    // The newest, clicked: Down would start from wherever the list put its current row when it first had the focus,
    // and under a window manager that may be while the copies were still coming in, the oldest row by now.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    // Edit is offered once the selection's rows have been read.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const QList<QAction*> actions = window->findChildren<QAction*>();
        return std::any_of(actions.begin(), actions.end(), [](const QAction* action) {
            return action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_E) && action->isEnabled();
        });
    }));
    TestSupport::typeCombination(list, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet() != nullptr; })); // the text is read on a worker
    expectWhole(sheet(), "editor sheet");
    delete sheet();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    TestSupport::typeCombination(list, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet() != nullptr; }));
    expectWhole(sheet(), "folder sheet");
    delete sheet();

    windows.togglePasteList();
    expectWhole(windows.pasteListWindowController().window(), "paste list");
    windows.togglePasteStack();
    expectWhole(windows.pasteStackWindowController().panel(), "paste stack");
    windows.toggleRecentHistories();
    // Measured once its twelve rows are in: at a scale of 2 they make it taller than the screen, which it must not be.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        auto* rows = windows.recentHistoriesWindowController().window()->findChild<HistoryPanelList*>();
        return rows && rows->model().rowCount() == 12;
    }));
    expectWhole(windows.recentHistoriesWindowController().window(), "recent histories");
    app.showSettings();
    for (const SettingPane pane : allCases<SettingPane>()) {
        set(selectedSettingPaneKey, pane);
        expectWhole(windows.settingsWindowController().window(), "settings, " + rawValue(pane).toStdString());
    }
    windows.askForKeyboardAccess(AccessibilitySource::PasteStack);
    expectWhole(windows.accessibilityRequiredWindowController().window(), "keyboard access");
}

// The update notice, opened from the About pane as a user opens it, lays its texts out as they prefer in the font
// in use: the informative text (a sentence and the settings file's path) at least as wide as a label of its own
// would make it, up to half the screen, rather than squeezed into a column under the title; every line and button
// whole, the box on the screen.
TEST_F(AppDelegateTest, TheUpdateNoticeHoldsItsTextsInEveryDesktopFontAtEveryScale)
{
    set(isFirstLaunchKey, false);
    AppDelegate& app = launch();
    app.showSettings();
    set(selectedSettingPaneKey, SettingPane::About);
    QWidget* window = app.windows().settingsWindowController().window();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isVisible(); }));
    auto* check = window->findChild<QPushButton*>(QStringLiteral("checkForUpdates"));
    ASSERT_NE(check, nullptr);
    for (const TestFonts::DesktopFont& desktopFont : TestFonts::desktopFonts()) {
        const std::string name = TestFonts::nameOf(desktopFont);
        ASSERT_TRUE(TestFonts::isInstalled(desktopFont));
        const TestFonts::ApplicationFont font(TestFonts::fontOf(desktopFont));
        QTest::mouseClick(check, Qt::LeftButton);
        QMessageBox* box = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            box = window->findChild<QMessageBox*>();
            return box && box->isVisible();
        })) << name;
        expectWhole(box, name);
        const int halfScreen = box->screen()->availableGeometry().width() / 2;
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) {
                continue;
            }
            const std::string what = name + ": " + label->text().toStdString();
            if (label->text() == box->informativeText()) {
                QLabel alone(label->text());
                alone.setFont(label->font());
                alone.setWordWrap(true);
                EXPECT_GE(label->width(), std::min(alone.sizeHint().width(), halfScreen)) << what;
            }
            EXPECT_GE(label->width(), label->minimumSizeHint().width()) << what;
            EXPECT_GE(
                label->height(), label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height())
                << what;
        }
        delete box;
    }
}

// On a full disk the copies' files and then their rows are refused. The database stays whole, and the user is told
// once per spell of refusals, by the desktop's notifications or, without them, in a window of its own (offscreen
// there is no tray, whether the tray icon is on or off). A copy stored ends the spell: after a refused image a small
// text is kept, and the next refusal is told again. Recording goes on all along, also while the window shows.
TEST_F(AppDelegateTest, AFullDiskIsToldOncePerSpellAndRecordingGoesOn)
{
    struct Case {
        const char* name;
        bool notificationService;
        bool trayIcon;
    };
    const Case cases[] = {
        { "desktop notifications", true, true },
        { "no notification service, the tray icon on but no tray", false, true },
        { "no notification service, no tray icon", false, false },
    };
    // Noise, which PNG cannot make smaller: megabytes, kept as a file beside the database.
    QImage noise(1024, 1024, QImage::Format_ARGB32);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            line[x] = quint32(x * 2654435761u ^ y * 40503u ^ (x * y) * 2246822519u);
        }
    }
    const QByteArray image = ImageFixtures::pngBytes(noise);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.reset();
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        set(isFirstLaunchKey, false);
        set(showMenuBarIconKey, c.trayIcon);
        notifications = FakeNotifications();
        notifications.setAvailable(c.notificationService);
        // The case before left its image on the clipboard, which a first look at it after the launch would record.
        pasteboard.setContent({});
        AppDelegate& app = launchAndCheck();
        const auto stored
            = [&] { return app.windows().database()->read([](Database& db) { return HistoryCount::fetch(db); }); };
        const auto copyImage = [&] {
            PasteboardItemData item;
            item.setData(QString(PasteboardType::png), image);
            pasteboard.setContent({ item });
            app.launch().monitor().checkForChangesInPasteboard();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !app.launch().monitor().isCapturing(); }));
        };
        // Told: by a notification, or in the window, which the user closes before the next one.
        int shown = 0;
        const auto tellings = [&] {
            TestSupport::spin(std::chrono::milliseconds(50)); // the notification service answers on a later turn
            NoticeWindow* window = app.launch().copiesNotKeptNotice().window();
            if (window && window->isVisible()) {
                EXPECT_TRUE(window->text().contains(QString::fromStdString(std::generic_category().message(EFBIG))))
                    << window->text().toStdString();
                window->close();
                ++shown;
            }
            // Without a service the program still asked it first.
            return shown + (c.notificationService ? int(notifications.notices().size()) : 0);
        };
        copy(QStringLiteral("before"));
        ASSERT_EQ(stored(), 1);
        const QString database = Persistence::shared().databasePath();
        const qint64 written = std::max(QFileInfo(database).size(), QFileInfo(database + "-wal").size());
        ASSERT_GT(image.size(), written + 1024 * 1024);
        {
            // Room for small texts, none for the image.
            const FileSizeLimit nearlyFull(written + 512 * 1024);
            copyImage();
            EXPECT_EQ(tellings(), 1);
            copyImage();
            EXPECT_EQ(tellings(), 1) << "the same spell";
            copy(QStringLiteral("a short text"));
            EXPECT_EQ(tellings(), 1);
            copyImage();
        }
        // Copies made while the notice shows are kept.
        copy(QStringLiteral("copied while the notice shows"));
        EXPECT_EQ(tellings(), 2) << "a new spell";
        EXPECT_EQ(stored(), 3);
        if (c.notificationService) {
            ASSERT_FALSE(notifications.notices().isEmpty());
            EXPECT_EQ(notifications.notices().first().title, QStringLiteral("Copies Are Not Being Kept"));
            EXPECT_TRUE(notifications.notices().first().body.contains(Persistence::shared().dataDirectory()));
        }

        copyImage();
        EXPECT_EQ(tellings(), 2);
        EXPECT_EQ(stored(), 4);
        const auto check = app.windows().database()->read([](Database& db) {
            return db.fetchOne<QString>(
                { QStringLiteral("PRAGMA quick_check"), {} }, [](const Row& row) { return row.text(0); });
        });
        EXPECT_EQ(check, QStringLiteral("ok"));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !app.launch().isCheckingStore(); }));
    }
}

// Every statement the program prepares while its windows, its shortcuts and its capture work on 100,000
// histories finds its rows through an index and reads only about as many as it returns or changes: the statements
// are those the running code really prepares and runs, copies that trim and a delete among them, so a query that
// changes shape, a new query, a lost LIMIT or an index that goes missing fails here rather than turning into a
// walk of the table on every copy or keystroke.

TEST_F(AppDelegateTest, EveryStatementTheProgramPreparesSeeksTheHistoriesItReads)
{
    probe.setTrusted(true);
    set(isFirstLaunchKey, false);
    set(historyLimitKey, manyHistories + 1); // the second copy trims the oldest history
    storeManyHistories(*StoreSchema::openDatabase(Persistence::shared()), clock.currentTime().toSecsSinceEpoch());
    const RecordedStatements prepared;
    AppDelegate& app = launch(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !app.launch().isCheckingStore(); }));

    // The main window with its sidebar's counts: the list of every history, searches the index narrows and
    // searches of terms too short for it, a filter and the other order.
    WindowController& main = app.windows().windowController();
    main.show();
    HistoryListViewController& list = *main.historyListViewController();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.itemCount() == manyHistories; }, std::chrono::seconds(60)));
    const auto search = [&](const QString& text, const std::function<bool(qint64)>& listed) {
        set(mainWindowSearchQueryKey, text);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return listed(list.itemCount()); }, std::chrono::seconds(30)))
            << text.toStdString();
    };
    search(QStringLiteral("copy 4242"), [](qint64 count) { return count > 0 && count < 100; });
    search(QStringLiteral("of 7"), [](qint64 count) { return count > 1000 && count < manyHistories; });
    search(QString(), [](qint64 count) { return count == manyHistories; });
    set(selectedListKey, rawValue(HistoryList::Link));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.itemCount() == manyHistories / 10; }));
    set(historiesSortOrderKey, HistorySortOrder::DateCreated);
    set(selectedListKey, rawValue(HistoryList::All));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.itemCount() == manyHistories; }));

    // A copy while the window is open, then the window's Copy of it.
    copy(QStringLiteral("a copy made while the window is open"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.itemCount() == manyHistories + 1; }));
    list.tableView()->setCurrentIndex(list.model()->index(0));
    list.perform(HistoryVerb::Copy);
    // The clipboard holds that text already: the window's write-back is the one marked transient.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return pasteboard.items().size() == 1
            && pasteboard.items().first().string(QString(PasteboardType::string))
            == QStringLiteral("a copy made while the window is open")
            && pasteboard.items().first().hasType(QString(PasteboardType::transient));
    }));
    // The copy's own write-back is not recorded again; a second copy is, and the oldest history goes.
    QSignalSpy inserted(&app.launch().monitor(), &PasteboardMonitor::historyInserted);
    copy(QStringLiteral("a second copy"));
    ASSERT_EQ(inserted.size(), 1);
    const QUuid second = inserted.first().first().toUuid();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return list.model()->idAt(0) == second && list.itemCount() == manyHistories + 1; }));

    // Deleting it in the window.
    list.tableView()->setCurrentIndex(list.model()->index(0));
    list.perform(HistoryVerb::Delete);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.itemCount() == manyHistories; }));

    // The paste list, without a search and with searches of few and of many matches and of short terms.
    PasteListWindowController& pasteList = app.windows().pasteListWindowController();
    pasteList.showPanel();
    const auto pasteListShows = [&](const QString& text, bool many) {
        set(pasteListQueryKey, text);
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            const int rows = pasteList.model()->rowCount();
            return many ? rows >= 500 : rows > 0 && rows < 100;
        })) << text.toStdString();
    };
    pasteListShows(QString(), true);
    pasteListShows(QStringLiteral("copy 4242"), false);
    pasteListShows(QStringLiteral("invoice batch"), true);
    pasteListShows(QStringLiteral("copy 4243"), false);
    pasteListShows(QStringLiteral("of 4"), true);
    pasteList.hidePanel();

    // The recent histories and the paste-the-N-th shortcut.
    RecentHistoriesWindowController& recents = app.windows().recentHistoriesWindowController();
    recents.showPanel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recents.list()->model().rowCount() > 0; }));
    EXPECT_TRUE(pasteRecentHistory(app, 3));
    TestSupport::spin(std::chrono::milliseconds(100)); // what the paste's write sets off

    // Reading the whole table when the list first opens is the one scan: every later change reads its rows.
    const QSet<QString> listedScans{ historyListEntriesStatement().sql, HistorySearchTexts::statement().sql };
    const QList<SqlStatement> statements = prepared.statements();
    QSet<QString> sql;
    for (const SqlStatement& statement : statements) {
        sql.insert(statement.sql);
    }
    // What the paste-the-N-th shortcut reads, the list's whole read, the trim and the delete were among them.
    EXPECT_TRUE(sql.contains(newestHistoryIDStatement(HistorySortOrder::DateCopied, 3).sql));
    EXPECT_TRUE(sql.contains(historyListEntriesStatement().sql));
    EXPECT_TRUE(sql.contains(History::leastRecentlyCopied(second, 1).selectStatement().sql));
    EXPECT_TRUE(sql.contains(
        Request(History::table()).filter(History::TableColumns::id.in({ SqlValue() })).deleteStatement().sql));
    // Settings of the connection and transactions read no table.
    static const QRegularExpression readsRows(QStringLiteral(R"(^\s*(SELECT|WITH|INSERT|UPDATE|DELETE|REPLACE)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const SqlStatement& statement : statements) {
        if (listedScans.contains(statement.sql) || !readsRows.match(statement.sql).hasMatch()) {
            continue;
        }
        const QStringList plan = app.windows().database()->read([&](Database& db) {
            return db.fetchAll<QString>({ QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql, statement.arguments },
                [](const Row& row) { return row.text(3); });
        });
        EXPECT_TRUE(std::none_of(plan.begin(), plan.end(), scansTheHistories))
            << plan.join(QLatin1String(" | ")).toStdString() << "\n"
            << statement.sql.toStdString();
    }
    // A plan cannot tell a page from the whole table (the same walk of an index, with or without its LIMIT), nor
    // show the triggers and foreign-key actions a write sets off: what each statement did as it ran tells. Each
    // returned or changed a small part of the histories, and walked little more than that.
    const QHash<QString, StatementCost> costs = prepared.costs();
    for (auto cost = costs.cbegin(); cost != costs.cend(); ++cost) {
        if (listedScans.contains(cost.key())) {
            continue;
        }
        EXPECT_LT(cost->mostRows, manyHistories / 10) << cost.key().toStdString();
        if (cost->overlongWalk) {
            ADD_FAILURE() << "walked " << cost->overlongWalk->walkedRows << " rows for " << cost->overlongWalk->rows
                          << ": " << cost.key().toStdString();
        }
    }
    // The whole reads were counted too.
    EXPECT_GE(costs.value(historyListEntriesStatement().sql).mostRows, manyHistories);
}
