#include "Core/AppPaths.h"
#include "Database/DatabasePool.h"
#include "Database/DatabaseQueue.h"
#include "Database/Migrator.h"
#include "Extensions/PasteboardType.h"
#include "PasteboardItemFixtures.h"
#include "PasteboardMonitor/CaptureFollowUps.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Pasteboard/PasteboardTypeMap.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "QtPrinters.h"
#include "Settings/SettingsFileKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/App/App.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/History.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreSchema.h"
#include "TestClock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>

using PasteboardItemFixtures::item;
using TestSupport::fakeProcessID;

namespace {

const QString text(PasteboardType::string);
const QString png(PasteboardType::png);
const QString transient(PasteboardType::transient);
const QString concealed(PasteboardType::concealed);
const QString passwordHint(PasteboardType::passwordManagerHint);
const QString source(PasteboardType::source);
const QString remote(PasteboardType::remoteClipboard);
const QString url(PasteboardType::url);
const QString rtf(PasteboardType::rtf);
const QString html(PasteboardType::html);

RunningApplication app(const QString& id, qint64 pid = fakeProcessID(1))
{
    return RunningApplication{ id, id + QStringLiteral(" App"), QString(), pid };
}

// The window in front of this program itself.
RunningApplication thisProgram()
{
    return app(QLatin1String(AppPaths::applicationId), QCoreApplication::applicationPid());
}

// Whether content offered with a window in front is recorded.
struct DecisionCase {
    const char* name;
    std::optional<RunningApplication> front;
    QList<PasteboardItemData> items;
    bool recorded;
    // Types offered besides the items' that no read gives: for a copy, types whose data its owner answers too late or
    // refuses; for a drop, types only the whole list its source offers names.
    QSet<QString> offeredOnly = {};
};

// What a drop of the items offers, as another program's drag does.
std::unique_ptr<QMimeData> dropOf(const QList<PasteboardItemData>& items)
{
    auto dropped = std::make_unique<QMimeData>();
    for (const PasteboardTypeMap::Target& target : PasteboardTypeMap::targetsForItems(items)) {
        dropped->setData(target.name, target.data);
    }
    return dropped;
}

// A clock a second further on at every reading.
class SteppingClock final : public Clock {
public:
    SteppingClock() { Clock::install(this); }
    ~SteppingClock() override { Clock::install(nullptr); }
    QDateTime currentTime() const override { return QDateTime::fromSecsSinceEpoch(m_seconds++, Qt::UTC); }

private:
    mutable std::atomic<qint64> m_seconds{ 1'700'000'000 };
};

// `count` histories copied a day ago, oldest first.
void insertOldHistories(DatabaseWriter& database, int count)
{
    database.write([&](Database& db) {
        QList<History::Draft> drafts;
        for (int i = 0; i < count; ++i) {
            History::Draft d;
            d.id = QUuid::createUuid();
            d.hash = QString::number(i) + QStringLiteral("-old");
            d.copiedAt = QDateTime::currentDateTimeUtc().addDays(-1).addSecs(i);
            drafts.append(d);
        }
        insertDrafts(db, drafts);
    });
}

class RecordingFollowUps final : public CaptureFollowUps {
public:
    void extractText(const QUuid& id, const QStringList& languages, std::shared_ptr<DatabaseWriter>) override
    {
        recognitions.append({ id, languages });
    }
    void fetchLinkPreview(const QUuid& id, std::shared_ptr<DatabaseWriter>) override { previews.append(id); }
    QList<std::pair<QUuid, QStringList>> recognitions;
    QList<QUuid> previews;
};

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        database
            = DatabaseQueue::openSharedMemory(QStringLiteral("capture-") + QUuid::createUuid().toString(QUuid::Id128));
        StoreSchema::migrator().migrate(*database);
        workspace.setFrontmostApplication(app(QStringLiteral("org.example.Editor")));
        monitor = std::make_unique<PasteboardMonitor>(
            database, Persistence::shared(), FaviconFiles::shared(), pasteboard, workspace, &followUps);
    }
    void TearDown() override { SharedValueStore::shared().reset(); }

    // One tick, and the capture it started (if any) carried through to the main thread.
    static void tick(PasteboardMonitor& target)
    {
        target.checkForChangesInPasteboard();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !target.isCapturing(); }));
    }
    void copy(const QList<PasteboardItemData>& items, const QSet<QString>& offeredOnly = {})
    {
        pasteboard.setContent(items, offeredOnly);
        tick(*monitor);
    }
    QList<History> histories()
    {
        return database->read([](Database& db) {
            return fetchAll<History>(db, Request(History::table()).order({ History::TableColumns::copiedAt.desc() }));
        });
    }
    QList<App> apps()
    {
        return database->read([](Database& db) { return fetchAll<App>(db, Request(App::table())); });
    }

    std::shared_ptr<DatabaseQueue> database;
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    RecordingFollowUps followUps;
    std::unique_ptr<PasteboardMonitor> monitor;
};

} // namespace

TEST_F(CaptureTest, TickDecisionTable)
{
    const auto editor = app(QStringLiteral("org.example.Editor"));
    const auto self = thisProgram();
    const DecisionCase cases[] = {
        { "plain copy", editor, { item({ { text, "one" } }) }, true },
        // A copy from a script, a hot-key daemon or a tray-only program, or on an empty workspace.
        { "no window in front", std::nullopt, { item({ { text, "two" } }) }, true },
        { "front window that names no application", app(QString()), { item({ { text, "three" } }) }, true },
        { "ignored application", app(QStringLiteral("org.example.Vault")), { item({ { text, "four" } }) }, false },
        { "our own write-back", editor, { item({ { text, "five" }, { transient, "" } }) }, false },
        { "concealed", editor, { item({ { text, "six" }, { concealed, "" } }) }, false },
        { "password manager hint", editor, { item({ { text, "seven" }, { passwordHint, "secret" } }) }, false },
        { "marker on a later item", editor, { item({ { text, "eight" } }), item({ { transient, "" } }) }, false },
        // The owner answers the marker too late, or refuses it: it still offers it.
        { "password manager hint not given", editor, { item({ { text, "nine" } }) }, false, { passwordHint } },
        { "text copied in our own window", self, { item({ { text, "ten" } }) }, false },
        { "image copied in our own window", self, { item({ { png, "not really a png" } }) }, true },
    };
    SharedValueStore::shared().set(
        ignoreAppsFileKey, { IgnoreApp{ QStringLiteral("org.example.Vault"), QStringLiteral("Vault") } });
    qsizetype expected = 0;
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.setFrontmostApplication(c.front);
        copy(c.items, c.offeredOnly);
        expected += c.recorded ? 1 : 0;
        EXPECT_EQ(histories().size(), expected);
        // Whatever the outcome, the change is not looked at again.
        EXPECT_EQ(monitor->changeCount, pasteboard.changeCount());
    }
}

// The tick comes up to half a second after a copy, and later behind a slow capture: what counts is the window in
// front when the copy was made, not one the user brought to the front since (the paste list opened at once).
TEST_F(CaptureTest, TheWindowInFrontWhenTheCopyWasMadeDecides)
{
    const auto editor = app(QStringLiteral("org.example.Editor"));
    const auto vault = app(QStringLiteral("org.example.Vault"));
    const auto self = thisProgram();
    struct Case {
        const char* name;
        RunningApplication atCopy;
        RunningApplication atTick;
        std::optional<QString> recordedFrom;
    };
    const Case cases[] = {
        { "copied in another program, this one opened since", editor, self, QStringLiteral("org.example.Editor") },
        { "copied in this program's window, another in front since", self, editor, std::nullopt },
        { "copied in an ignored program", vault, editor, std::nullopt },
    };
    SharedValueStore::shared().set(ignoreAppsFileKey, { IgnoreApp{ vault.bundleIdentifier, QStringLiteral("Vault") } });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString title = QString::fromLatin1(c.name);
        workspace.setFrontmostApplication(c.atCopy);
        pasteboard.setContent({ item({ { text, title.toUtf8() } }) });
        workspace.setFrontmostApplication(c.atTick);
        tick(*monitor);
        std::optional<History> recorded;
        for (const History& history : histories()) {
            if (history.title == title) {
                recorded = history;
            }
        }
        ASSERT_EQ(recorded.has_value(), c.recordedFrom.has_value());
        if (recorded) {
            QString bundleIdentifier;
            for (const App& a : apps()) {
                if (recorded->appID && a.id == *recorded->appID) {
                    bundleIdentifier = a.bundleIdentifier;
                }
            }
            EXPECT_EQ(bundleIdentifier, *c.recordedFrom);
        }
    }
}

TEST_F(CaptureTest, ACopyWithNoWindowInFrontHasNoSourceApplicationAndNoIgnoreRule)
{
    // Even an ignore entry with an empty id does not stop it.
    SharedValueStore::shared().set(ignoreAppsFileKey, { IgnoreApp{ QString(), QStringLiteral("Nameless") } });
    workspace.setFrontmostApplication(std::nullopt);
    copy({ item({ { text, "from a script" }, { source, "org.example.Writer" } }) });
    workspace.setFrontmostApplication(app(QString()));
    copy({ item({ { text, "from a nameless window" } }) });

    const auto stored = histories();
    ASSERT_EQ(stored.size(), 2);
    for (const History& history : stored) {
        EXPECT_FALSE(history.appID) << history.title.toStdString();
    }
    EXPECT_TRUE(apps().isEmpty());
}

TEST_F(CaptureTest, TheFirstTickExaminesWhatWasOnThePasteboardAtStart)
{
    const auto editor = app(QStringLiteral("org.example.Editor"));
    const auto self = thisProgram();
    struct Case {
        const char* name;
        RunningApplication front;
        std::optional<QString> attributedTo;
    };
    // The launch may have shown the program's main window by the first tick; the copy was not made there.
    const Case cases[] = {
        { "another program in front", editor, QStringLiteral("org.example.Editor") },
        { "this program's window in front", self, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString title = QStringLiteral("copied before the start, ") + QLatin1String(c.name);
        pasteboard.setContent({ item({ { text, title.toUtf8() } }) });
        workspace.setFrontmostApplication(c.front);
        PasteboardMonitor started(database, Persistence::shared(), FaviconFiles::shared(), pasteboard, workspace);
        tick(started);
        std::optional<History> recorded;
        for (const History& history : histories()) {
            if (history.title == title) {
                recorded = history;
            }
        }
        ASSERT_TRUE(recorded);
        QString bundleIdentifier;
        for (const App& a : apps()) {
            if (recorded->appID && a.id == *recorded->appID) {
                bundleIdentifier = a.bundleIdentifier;
            }
        }
        EXPECT_EQ(recorded->appID.has_value(), c.attributedTo.has_value());
        EXPECT_EQ(bundleIdentifier, c.attributedTo.value_or(QString()));

        // Text copied in this program after the start is still left out.
        workspace.setFrontmostApplication(self);
        const qsizetype before = histories().size();
        pasteboard.setContent({ item({ { text, "copied in our own window" } }) });
        tick(started);
        EXPECT_EQ(histories().size(), before);
    }
}

TEST_F(CaptureTest, ADuplicateWhoseUpdateFailsIsStoredAsANewHistory)
{
    copy({ item({ { text, "again" } }) });
    database->write([](Database& db) {
        db.execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON histories BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    });
    QSignalSpy inserted(monitor.get(), &PasteboardMonitor::historyInserted);
    copy({ item({ { text, "again" } }) });
    EXPECT_EQ(inserted.count(), 1);
    const auto stored = histories();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].hash, stored[1].hash);
}

TEST_F(CaptureTest, NothingChangedCostsNoRead)
{
    copy({ item({ { text, "hello" } }) });
    const auto reads = pasteboard.readCount();
    monitor->checkForChangesInPasteboard();
    monitor->checkForChangesInPasteboard();
    EXPECT_EQ(pasteboard.readCount(), reads);
}

TEST_F(CaptureTest, RecordsTitleKindRowsAndSource)
{
    copy({ item({ { text, "hello" }, { QStringLiteral("public.html"), "<b>hello</b>" } }),
        item({ { text, "second" } }) });
    const auto stored = histories();
    ASSERT_EQ(stored.size(), 1);
    const History& h = stored.first();
    EXPECT_EQ(h.title, QStringLiteral("hello"));
    EXPECT_EQ(h.textContent, QString());
    EXPECT_EQ(h.contentType, ContentType::PlainText);
    EXPECT_EQ(h.metadata.itemCount, 2);
    ASSERT_TRUE(h.appID);
    const auto rows
        = database->read([&](Database& db) { return fetchAll<PasteboardItem>(db, pasteboardItemsOfHistory(h.id)); });
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].group, 1);
    const auto stored_apps = apps();
    ASSERT_EQ(stored_apps.size(), 1);
    EXPECT_EQ(stored_apps.first().bundleIdentifier, QStringLiteral("org.example.Editor"));
    EXPECT_EQ(stored_apps.first().id, *h.appID);
}

// A word processor may offer its rich text alone. The copy's words still title it, so it is listed with its text
// and a search for one of them finds it.
TEST_F(CaptureTest, RichTextOrHtmlOfferedWithoutPlainTextIsTitledAndFoundByItsWords)
{
    struct Case {
        const char* name;
        PasteboardItemData copied;
        ContentType kind;
        QString title;
        QString word;
    };
    const Case cases[] = {
        { "rtf",
            item({ { rtf,
                QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Serif;}}\\f0 Quarterly {\\b figures}\\par rise}") + '\0' } }),
            ContentType::RTF, QStringLiteral("Quarterly figures\nrise"), QStringLiteral("figures") },
        // A browser's HTML whose text its owner answered too late.
        { "html", item({ { html, "<meta charset='utf-8'><p>Annual <b>ledger</b></p><p>fell</p>" } }), ContentType::Data,
            QStringLiteral("Annual ledger\nfell"), QStringLiteral("ledger") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copy({ c.copied });
        const auto stored = histories();
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_EQ(stored.first().contentType, c.kind);
        EXPECT_EQ(stored.first().title, c.title);

        const auto found = database->read([&](Database& db) {
            return fetchAll<History>(db, historiesQuery(c.word, HistoryList::All, HistorySortOrder::DateCopied));
        });
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().id, stored.first().id);
    }
}

TEST_F(CaptureTest, ARepeatedCopyOnlyMovesToTheTop)
{
    // copiedAt keeps whole seconds, so the copies are a second apart.
    TestClock clock;
    copy({ item({ { text, "first" } }) });
    clock.advance(std::chrono::seconds(1));
    copy({ item({ { text, "second" } }) });
    ASSERT_EQ(histories().value(0).title, QStringLiteral("second"));
    clock.advance(std::chrono::seconds(1));
    copy({ item({ { text, "first" } }) });
    const auto stored = histories();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.first().title, QStringLiteral("first"));
}

TEST_F(CaptureTest, SourceApplicationRules)
{
    // The source entry names a running application: the copy is attributed to it, not to the front one.
    workspace.setRunningApplications(
        { app(QStringLiteral("org.example.Editor")), app(QStringLiteral("org.example.Writer")) });
    copy({ item({ { text, "a" }, { source, "org.example.Writer" } }) });
    // A source that is not running leaves the front application.
    copy({ item({ { text, "b" }, { source, "org.example.Gone" } }) });
    // Copies from another device share one "Remote Clipboard" row, whatever is in front.
    copy({ item({ { text, "c" }, { remote, "" } }) });
    copy({ item({ { text, "d" }, { remote, "" } }) });

    QMap<QString, QString> appOf;
    for (const App& a : apps()) {
        appOf[a.id.toString()] = a.bundleIdentifier;
    }
    QMap<QString, QString> byTitle;
    for (const History& h : histories()) {
        byTitle[h.title] = appOf.value(h.appID->toString());
    }
    EXPECT_EQ(byTitle[QStringLiteral("a")], QStringLiteral("org.example.Writer"));
    EXPECT_EQ(byTitle[QStringLiteral("b")], QStringLiteral("org.example.Editor"));
    EXPECT_EQ(byTitle[QStringLiteral("c")], remote);
    EXPECT_EQ(byTitle[QStringLiteral("d")], remote);
    EXPECT_EQ(apps().size(), 3);
    for (const App& a : apps()) {
        if (a.bundleIdentifier == remote) {
            EXPECT_EQ(a.name, QStringLiteral("Remote Clipboard"));
        }
    }
}

TEST_F(CaptureTest, TrimKeepsTheLimitAndNeverTheNewCopy)
{
    struct Case {
        int limit;
        int before;
        int after;
    };
    for (const Case& c : { Case{ 100, 499, 500 }, Case{ 100, 500, 100 }, Case{ 0, 500, 1 }, Case{ -5, 500, 1 } }) {
        SCOPED_TRACE(c.limit);
        database->write([&](Database& db) { db.execute(QStringLiteral("DELETE FROM histories")); });
        insertOldHistories(*database, c.before);
        SharedValueStore::shared().set(historyLimitKey, c.limit);
        const QString title = QStringLiteral("new %1 %2").arg(c.limit).arg(c.before);
        copy({ item({ { text, title.toUtf8() } }) });
        const auto stored = histories();
        EXPECT_EQ(stored.size(), c.after);
        EXPECT_EQ(stored.value(0).title, title);
    }
}

TEST_F(CaptureTest, TrimNeverTakesTheNewCopyWhenEveryHistoryHasItsSecond)
{
    TestClock clock; // every history, the new copy included, is copied in the same second
    database->write([&](Database& db) {
        QList<History::Draft> drafts;
        for (int i = 0; i < 600; ++i) {
            History::Draft d;
            d.id = QUuid::createUuid();
            d.hash = QString::number(i) + QStringLiteral("-same-second");
            drafts.append(d);
        }
        insertDrafts(db, drafts);
        // SQLite promises no order among equal dates; in practice it follows the row ids, which would put
        // the new copy last. The old histories take the largest row ids there are, so the new copy gets a
        // smaller one and comes first among the equal dates.
        db.execute(QStringLiteral("UPDATE histories SET rowid = 9223372036854775807 - rowid + 1"));
    });
    SharedValueStore::shared().set(historyLimitKey, 550);
    copy({ item({ { text, "the copy just made" } }) });

    const auto stored = histories();
    EXPECT_EQ(stored.size(), 550);
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(),
        [](const History& h) { return h.title == QStringLiteral("the copy just made"); }));
}

TEST_F(CaptureTest, TrimmedHistoriesTakeTheirAssetFilesAlong)
{
    // Capture into the file database so large payloads become asset files.
    auto fileDatabase = StoreSchema::openDatabase(Persistence::shared());
    PasteboardMonitor fileMonitor(fileDatabase, Persistence::shared(), FaviconFiles::shared(), pasteboard, workspace);
    ASSERT_FALSE(fileMonitor.isInMemory());
    pasteboard.setContent({ item({ { text, QByteArray(150'000, 'x') } }) });
    tick(fileMonitor);
    const QDir assets(Persistence::shared().assetsPath());
    ASSERT_EQ(assets.entryList(QDir::Files).size(), 1);

    fileDatabase->write([](Database& db) {
        QList<History::Draft> drafts;
        for (int i = 0; i < 600; ++i) {
            History::Draft d;
            d.id = QUuid::createUuid();
            d.hash = QString::number(i);
            drafts.append(d);
        }
        insertDrafts(db, drafts);
    });
    SharedValueStore::shared().set(historyLimitKey, 550);
    // The large copy is the oldest by copiedAt once the others come later.
    fileDatabase->write(
        [](Database& db) { db.execute(QStringLiteral("UPDATE histories SET copiedAt = 0 WHERE length(title) > 0")); });
    pasteboard.setContent({ item({ { text, "newest" } }) });
    tick(fileMonitor);
    EXPECT_EQ(assets.entryList(QDir::Files).size(), 0);
    EXPECT_EQ(fileDatabase->read([](Database& db) { return fetchCount(db, Request(History::table())); }), 550);
}

TEST_F(CaptureTest, FollowUpsFollowTheSettings)
{
    copy({ item({ { png, "img-1" } }) });
    copy({ item({ { url, "https://example.test/" } }) });
    EXPECT_TRUE(followUps.recognitions.isEmpty());
    EXPECT_TRUE(followUps.previews.isEmpty());

    SharedValueStore::shared().set(extractTextFromImagesKey, true);
    SharedValueStore::shared().set(previewLinksKey, true);
    SharedValueStore::shared().set(recognitionLangsFileKey,
        { RecognitionLang{ RecognitionLanguage::French }, RecognitionLang{ RecognitionLanguage::Japanese } });
    copy({ item({ { png, "img-2" } }) });
    copy({ item({ { url, "https://example.test/2" } }) });
    copy({ item({ { url, "https://example.test/2" } }) }); // a duplicate starts nothing
    ASSERT_EQ(followUps.recognitions.size(), 1);
    EXPECT_EQ(followUps.recognitions.first().second, (QStringList{ "fr-FR", "ja-JP" }));
    EXPECT_EQ(followUps.previews.size(), 1);
}

TEST_F(CaptureTest, ADropIsRecordedByTheCaptureWorkerWithoutTheTickTests)
{
    SteppingClock clock;
    QSignalSpy dropped(monitor.get(), &PasteboardMonitor::dropCaptured);
    EXPECT_FALSE(monitor->captureDrop(QMimeData())); // nothing to record

    // The worker is held up by a copy whose owner is slow: the drop waits behind it instead of being
    // stored by the caller.
    pasteboard.holdReads();
    pasteboard.setContent({ item({ { text, "copied" } }) });
    monitor->checkForChangesInPasteboard();
    const auto drop = dropOf({ item({ { text, "dropped" } }) });
    EXPECT_TRUE(monitor->captureDrop(*drop));
    EXPECT_TRUE(histories().isEmpty());
    EXPECT_EQ(dropped.count(), 0);

    pasteboard.releaseReads();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dropped.count() == 1 && !monitor->isCapturing(); }));
    EXPECT_TRUE(dropped.first().first().toBool());
    const QList<History> stored = histories();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.first().title, QStringLiteral("dropped"));
    EXPECT_EQ(stored.first().appID, apps().value(0).id); // from the application in front, as a copy

    // The same content again is no new history: the first one moves to the top.
    copy({ item({ { text, "copied later" } }) });
    EXPECT_TRUE(monitor->captureDrop(*drop));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dropped.count() == 2; }));
    EXPECT_FALSE(dropped.last().first().toBool());
    EXPECT_EQ(histories().size(), 3);
    EXPECT_EQ(histories().value(0).title, QStringLiteral("dropped"));
    EXPECT_EQ(monitor->changeCount, pasteboard.changeCount());
}

// A drop is the user's own gesture, so the tick's tests of where a copy came from stay off; a secret dragged out
// of a password manager or a transient copy is still never recorded.
TEST_F(CaptureTest, ADropSkipsMarkedContentButNoOtherTickTest)
{
    const auto editor = app(QStringLiteral("org.example.Editor"));
    const auto self = thisProgram();
    const DecisionCase cases[] = {
        { "ignored application in front", app(QStringLiteral("org.example.Vault")), { item({ { text, "one" } }) },
            true },
        { "text dropped in our own window", self, { item({ { text, "two" } }) }, true },
        { "transient", editor, { item({ { text, "three" }, { transient, "" } }) }, false },
        { "concealed", editor, { item({ { text, "four" }, { concealed, "" } }) }, false },
        { "password manager hint", editor, { item({ { text, "five" }, { passwordHint, "secret" } }) }, false },
        { "marker on a later item", editor, { item({ { text, "six" } }), item({ { concealed, "" } }) }, false },
        // Named past the formats Qt tells of another program's drag.
        { "password manager hint in the whole offer", editor, { item({ { text, "seven" } }) }, false,
            { passwordHint } },
    };
    SharedValueStore::shared().set(
        ignoreAppsFileKey, { IgnoreApp{ QStringLiteral("org.example.Vault"), QStringLiteral("Vault") } });
    QSignalSpy dropped(monitor.get(), &PasteboardMonitor::dropCaptured);
    qsizetype expected = 0;
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.setFrontmostApplication(c.front);
        pasteboard.setDragTypes(c.offeredOnly);
        EXPECT_EQ(monitor->captureDrop(*dropOf(c.items)), c.recorded);
        if (c.recorded) {
            ++expected;
            ASSERT_TRUE(TestSupport::waitUntil([&] { return dropped.count() == expected; }));
        }
        EXPECT_EQ(histories().size(), expected);
    }
    EXPECT_EQ(dropped.count(), expected); // a refused drop starts no capture
}

TEST_F(CaptureTest, ACopyMadeWhileOneIsBeingReadIsRecordedAfterIt)
{
    QSignalSpy inserted(monitor.get(), &PasteboardMonitor::historyInserted);
    // The owner of "first" is slow to answer: the tick returns at once and the main thread goes on.
    pasteboard.holdReads();
    pasteboard.setContent({ item({ { text, "first" } }) });
    monitor->checkForChangesInPasteboard();
    ASSERT_TRUE(monitor->isCapturing());
    pasteboard.releaseReads();

    // Two more copies while "first" is still on its way: no second capture starts beside it, and the
    // newer content is the one examined next.
    pasteboard.setContent({ item({ { text, "second" } }) });
    monitor->checkForChangesInPasteboard();
    pasteboard.setContent({ item({ { text, "third" } }) });
    monitor->checkForChangesInPasteboard();
    EXPECT_EQ(pasteboard.readCount(), 1);

    // With the tick running, the waiting change is taken up as soon as the capture is over.
    monitor->startPolling();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return inserted.count() == 2 && !monitor->isCapturing(); }));
    QStringList titles;
    for (const QList<QVariant>& arguments : inserted) {
        const QUuid id = arguments.first().toUuid();
        for (const History& h : histories()) {
            if (h.id == id) {
                titles.append(h.title);
            }
        }
    }
    EXPECT_EQ(titles, (QStringList{ "first", "third" }));
    EXPECT_EQ(histories().size(), 2);
    EXPECT_EQ(monitor->changeCount, pasteboard.changeCount());
}

TEST_F(CaptureTest, TheTickSleepsAfterACaptureUntilTheNextChange)
{
    QSignalSpy inserted(monitor.get(), &PasteboardMonitor::historyInserted);
    monitor->startPolling();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !monitor->isTickScheduled(); }));

    for (const char* content : { "first", "second" }) {
        const qsizetype before = inserted.count();
        pasteboard.setContent({ item({ { text, content } }) });
        EXPECT_TRUE(monitor->isTickScheduled()) << content;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return inserted.count() == before + 1; })) << content;
        EXPECT_FALSE(monitor->isTickScheduled()) << content;
    }

    // A change that arrives while a capture runs keeps the tick going, and is recorded.
    pasteboard.holdReads();
    pasteboard.setContent({ item({ { text, "third" } }) });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return monitor->isCapturing(); }));
    pasteboard.setContent({ item({ { text, "fourth" } }) });
    pasteboard.releaseReads();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return inserted.count() == 4 && !monitor->isCapturing(); }));
    QStringList titles;
    for (const History& history : histories()) {
        titles.append(history.title);
    }
    titles.sort();
    EXPECT_EQ(titles, (QStringList{ "first", "fourth", "second", "third" }));
    EXPECT_FALSE(monitor->isTickScheduled());
}

TEST_F(CaptureTest, ACaptureUnderWayIsFinishedWhenTheMonitorGoes)
{
    // The application has its row already, so the capture needs nothing more from the main thread.
    copy({ item({ { text, "first words" } }) });
    QSignalSpy inserted(monitor.get(), &PasteboardMonitor::historyInserted);
    pasteboard.holdReads();
    pasteboard.setContent({ item({ { text, "last words" } }) });
    monitor->checkForChangesInPasteboard();
    pasteboard.releaseReads();
    monitor.reset();
    // What the worker handed back to the main thread finds no monitor and does nothing.
    TestSupport::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(inserted.count(), 0);
    const auto stored = histories();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(std::any_of(
        stored.begin(), stored.end(), [](const History& h) { return h.title == QStringLiteral("last words"); }));
}

// A copy from an application not stored yet stores the application with its icon. Reading the icon's file, drawing
// and encoding it are the capture worker's: the interface thread only says where the icon is. An application with a
// row has no icon drawn again.
TEST_F(CaptureTest, ANewApplicationsIconIsDrawnOnTheCaptureWorkerOnlyForItsFirstCopy)
{
    QTemporaryDir dir;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("editor.png"))));
    DesktopEntry entry;
    entry.id = QStringLiteral("org.example.Editor");
    entry.name = QStringLiteral("Editor");
    entry.icon = dir.filePath(QStringLiteral("editor.png"));
    workspace.addDesktopEntry(entry);
    copy({ item({ { text, "one" } }) });
    copy({ item({ { text, "two" } }) });
    EXPECT_EQ(histories().size(), 2);
    EXPECT_EQ(workspace.calls().count(QStringLiteral("iconPNGDrawing org.example.Editor")), 1);
    const QList<QThread*> drawnOn = workspace.iconDrawingThreads();
    ASSERT_EQ(drawnOn.size(), 1);
    EXPECT_NE(drawnOn.first(), QThread::currentThread()) << "drawn on the interface thread";
    // The same copy made again in an application with no row only moves to the top: no icon for it.
    workspace.setFrontmostApplication(app(QStringLiteral("org.example.Other")));
    copy({ item({ { text, "one" } }) });
    EXPECT_EQ(workspace.calls().count(QStringLiteral("iconPNGDrawing org.example.Other")), 0);
    ASSERT_EQ(apps().size(), 1);
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(apps().first().iconData.value_or(QByteArray())));
    EXPECT_EQ(stored.size(), QSize(128, 128));
    EXPECT_EQ(stored.pixelColor(64, 64), QColor(Qt::red));
}

// Copies from one application name its one row; should that row go, a copy is still stored and the next one makes
// the row again.
TEST_F(CaptureTest, CopiesFromOneApplicationNameItsRowAndARowThatWentIsMadeAgain)
{
    copy({ item({ { text, "one" } }) });
    copy({ item({ { text, "two" } }) });
    ASSERT_EQ(apps().size(), 1);
    const QUuid editor = apps().first().id;
    for (const History& history : histories()) {
        EXPECT_EQ(history.appID, editor) << history.title.toStdString();
    }

    database->write([](Database& db) {
        db.execute(QStringLiteral(R"(DELETE FROM "histories")"));
        db.execute(QStringLiteral(R"(DELETE FROM "apps")"));
    });
    copy({ item({ { text, "three" } }) });
    copy({ item({ { text, "four" } }) });
    const QList<History> stored = histories();
    ASSERT_EQ(stored.size(), 2);
    ASSERT_EQ(apps().size(), 1);
    const auto four
        = std::find_if(stored.begin(), stored.end(), [](const History& history) { return history.title == u"four"; });
    ASSERT_NE(four, stored.end());
    EXPECT_EQ(four->appID, apps().first().id);
}

TEST_F(CaptureTest, ANewHistoryIsCreatedAndCopiedAtOneMoment)
{
    SteppingClock clock;
    copy({ item({ { text, "stamped once" } }) });
    const auto stored = histories();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().createdAt, stored.first().copiedAt);
}

// The one write transaction of a capture into the file database, failing at each of its steps. Where it
// fails, nothing of the copy stays: no history, no rows, no asset file, and no row for its new application.
TEST_F(CaptureTest, AFailingStepOfTheWriteKeepsNothingOrOnlyLosesTheApplication)
{
    const auto refuse = [](const char* when) {
        return QStringList{ QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                .arg(QLatin1String(when)) };
    };
    struct Case {
        const char* name;
        QStringList fixture;
        bool atTheLimit; // the copy makes the history trim
        bool stored; // the copy is stored, without an application
    };
    const Case cases[] = {
        { "history insert", refuse("BEFORE INSERT ON histories"), false, false },
        { "row insert", refuse("BEFORE INSERT ON pasteboardItems"), false, false },
        { "application insert", refuse("BEFORE INSERT ON apps"), false, true },
        { "trim deletion", refuse("BEFORE DELETE ON histories"), true, false },
        // Every statement succeeds; the reference, checked at the end, fails the commit.
        { "commit",
            { QStringLiteral("CREATE TABLE commitGuard (historyID TEXT REFERENCES histories(id) "
                             "DEFERRABLE INITIALLY DEFERRED)"),
                QStringLiteral("CREATE TRIGGER guard AFTER INSERT ON histories BEGIN "
                               "INSERT INTO commitGuard VALUES ('no such history'); END") },
            false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::resetUserFolders();
        SharedValueStore::shared().set(historyLimitKey, 550);
        const auto fileDatabase = StoreSchema::openDatabase(Persistence::shared());
        const int old = c.atTheLimit ? 600 : 0;
        insertOldHistories(*fileDatabase, old);
        fileDatabase->write([&](Database& db) {
            for (const QString& statement : c.fixture) {
                db.execute(statement);
            }
        });
        PasteboardMonitor fileMonitor(
            fileDatabase, Persistence::shared(), FaviconFiles::shared(), pasteboard, workspace);
        QSignalSpy inserted(&fileMonitor, &PasteboardMonitor::historyInserted);
        // Large enough to be kept as an asset file, from an application with no row yet.
        pasteboard.setContent({ item({ { text, QByteArray(150'000, 'x') + c.name } }) });
        tick(fileMonitor);

        const auto stored = fileDatabase->read([](Database& db) {
            return fetchAll<History>(
                db, Request(History::table()).filter(History::TableColumns::title != SqlValue(QString())));
        });
        const qint64 count
            = fileDatabase->read([](Database& db) { return *fetchCount(db, Request(History::table())); });
        const qint64 rows
            = fileDatabase->read([](Database& db) { return *fetchCount(db, Request(PasteboardItem::table())); });
        const qint64 apps = fileDatabase->read([](Database& db) { return *fetchCount(db, Request(App::table())); });
        const QDir assets(Persistence::shared().assetsPath());
        EXPECT_EQ(inserted.count(), c.stored ? 1 : 0);
        ASSERT_EQ(stored.size(), c.stored ? 1 : 0);
        EXPECT_EQ(count, old + (c.stored ? 1 : 0));
        EXPECT_EQ(rows, c.stored ? 1 : 0);
        EXPECT_EQ(assets.entryList(QDir::Files).size(), c.stored ? 1 : 0);
        EXPECT_EQ(apps, 0);
        if (c.stored) {
            EXPECT_FALSE(stored.first().appID);
        }
    }
}

TEST_F(CaptureTest, ACopyHeldByAnIgnoredProgramIsNotRecorded)
{
    const qint64 vaultPid = fakeProcessID(2);
    const qint64 notesPid = fakeProcessID(3);
    const auto editor = app(QStringLiteral("org.example.Editor"));
    const auto self = app(QLatin1String(AppPaths::applicationId), QCoreApplication::applicationPid());
    struct Case {
        const char* name;
        std::optional<RunningApplication> front;
        std::optional<qint64> owner;
        bool recorded;
    };
    const Case cases[] = {
        { "copied in the background by an ignored program", editor, vaultPid, false },
        { "left by an ignored program, nothing in front", std::nullopt, vaultPid, false },
        // As at the start, when the program's own window may be in front by the first tick.
        { "left by an ignored program, this program in front", self, vaultPid, false },
        { "held by the program in front", editor, editor.pid, true },
        { "held by a program that is not ignored", editor, notesPid, true },
        { "held by a process nobody knows", editor, std::nullopt, true },
    };
    SharedValueStore::shared().set(
        ignoreAppsFileKey, { IgnoreApp{ QStringLiteral("org.example.Vault"), QStringLiteral("Vault") } });
    workspace.setApplicationOfProcess(vaultPid, app(QStringLiteral("org.example.Vault"), vaultPid));
    workspace.setApplicationOfProcess(notesPid, app(QStringLiteral("org.example.Notes"), notesPid));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.setFrontmostApplication(c.front);
        pasteboard.setOwnerProcessID(c.owner);
        const QString title = QLatin1String(c.name);
        copy({ item({ { text, title.toUtf8() } }) });
        const auto recorded = histories();
        const bool found = std::any_of(
            recorded.begin(), recorded.end(), [&](const History& history) { return history.title == title; });
        EXPECT_EQ(found, c.recorded);
    }
    // The source is still the application in front, never the owner.
    const auto stored_apps = apps();
    ASSERT_EQ(stored_apps.size(), 1);
    EXPECT_EQ(stored_apps.first().bundleIdentifier, editor.bundleIdentifier);
    for (const History& history : histories()) {
        EXPECT_EQ(history.appID, stored_apps.first().id);
    }
    // The program in front holding its own copy needs no question about the process.
    EXPECT_FALSE(workspace.calls().contains(QStringLiteral("applicationOfProcess %1").arg(editor.pid)));
}

TEST_F(CaptureTest, TheOwnerIsNotAskedForWhileNothingIsIgnored)
{
    const qint64 owner = fakeProcessID(2);
    pasteboard.setOwnerProcessID(owner);
    copy({ item({ { text, "nothing is ignored" } }) });
    EXPECT_EQ(histories().size(), 1);
    EXPECT_EQ(pasteboard.ownerQueryCount(), 0);
    EXPECT_FALSE(workspace.calls().contains(QStringLiteral("applicationOfProcess %1").arg(owner)));

    // Nor while nothing changed.
    SharedValueStore::shared().set(
        ignoreAppsFileKey, { IgnoreApp{ QStringLiteral("org.example.Vault"), QStringLiteral("Vault") } });
    monitor->checkForChangesInPasteboard();
    EXPECT_EQ(pasteboard.ownerQueryCount(), 0);
}

// A full disk: the database may not grow past its page limit here. A full disk refuses large copies first and
// still takes small ones for a while. The user hears of it once per spell of refusals: a copy stored ends the
// spell, and the next refusal is told again, so copies are never lost without a word.
TEST_F(CaptureTest, CopiesThatCannotBeStoredAreToldOncePerSpell)
{
    QSignalSpy told(monitor.get(), &PasteboardMonitor::copiesNotKept);
    const auto allowPages = [&](qint64 more) {
        database->write([&](Database& db) {
            const qint64 pages = db.fetchInt({ QStringLiteral("PRAGMA page_count"), {} }).value_or(0);
            db.fetchInt({ QStringLiteral("PRAGMA max_page_count = %1").arg(pages + more), {} });
        });
    };
    int copies = 0;
    const auto copyText = [&](qsizetype size) {
        const QByteArray payload = QByteArray::number(++copies).leftJustified(size, 'x');
        const qsizetype before = histories().size();
        copy({ item({ { text, payload } }) });
        return histories().size() > before;
    };
    const qint64 large = 300'000;
    ASSERT_TRUE(copyText(10));
    allowPages(8);
    EXPECT_FALSE(copyText(large));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().first().toString().contains(QStringLiteral("full")))
        << told.first().first().toString().toStdString();
    EXPECT_FALSE(copyText(large));
    EXPECT_EQ(told.size(), 1) << "the same spell";

    // A small text still fits and ends the spell; the disk fills up again and its refusals are told again, once.
    EXPECT_TRUE(copyText(10));
    EXPECT_EQ(told.size(), 1);
    EXPECT_FALSE(copyText(large));
    EXPECT_EQ(told.size(), 2);

    // Small texts are kept until the disk is full for them too: that refusal is a new spell, told again.
    int kept = 0;
    while (kept < 1000 && copyText(1000)) {
        ++kept;
    }
    ASSERT_GT(kept, 0);
    ASSERT_LT(kept, 1000);
    EXPECT_EQ(told.size(), 3);
    EXPECT_FALSE(copyText(1000));
    EXPECT_EQ(told.size(), 3);

    // An equal copy moved to the top is no new copy kept: the spell goes on.
    copy({ item({ { text, QByteArray::number(1).leftJustified(10, 'x') } }) });
    EXPECT_FALSE(copyText(1000));
    EXPECT_EQ(told.size(), 3);

    // Room again: recording goes on, and the next spell is told again.
    allowPages(10'000);
    EXPECT_TRUE(copyText(large));
    EXPECT_EQ(told.size(), 3);
    allowPages(0);
    EXPECT_FALSE(copyText(large));
    EXPECT_EQ(told.size(), 4);
}
