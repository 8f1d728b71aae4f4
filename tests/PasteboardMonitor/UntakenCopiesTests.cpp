#include "Database/DatabaseQueue.h"
#include "Database/Migrator.h"
#include "Extensions/PasteboardType.h"
#include "PasteboardItemFixtures.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "PasteboardMonitor/UntakenCopies.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Settings/SettingsFileKeys.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/History.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreSchema.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QUuid>

using PasteboardItemFixtures::item;

namespace {

const QString text(PasteboardType::string);

// A recorder polling the fake clipboard, watched by the copies a write waits for. The user copies in an editor.
class UntakenCopiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        database
            = DatabaseQueue::openSharedMemory(QStringLiteral("untaken-") + QUuid::createUuid().toString(QUuid::Id128));
        StoreSchema::migrator().migrate(*database);
        workspace.setFrontmostApplication(RunningApplication{
            QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), QString(), TestSupport::fakeProcessID(1) });
        monitor = std::make_unique<PasteboardMonitor>(
            database, Persistence::shared(), FaviconFiles::shared(), pasteboard, workspace);
        copies.watch(*monitor);
        monitor->startPolling();
        // What was on the clipboard at the start is examined first.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !monitor->hasUntakenCopy(); }));
    }
    void TearDown() override { SharedValueStore::shared().reset(); }

    QStringList storedTitles()
    {
        QStringList titles;
        for (const History& history :
            database->read([](Database& db) { return fetchAll<History>(db, Request(History::table())); })) {
            titles.append(history.title);
        }
        return titles;
    }

    std::shared_ptr<DatabaseQueue> database;
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    std::unique_ptr<PasteboardMonitor> monitor;
    UntakenCopies copies;
};

} // namespace

// The user copies and at once asks for something the program writes to the clipboard: the write waits until the
// copy is recorded, which starts at once rather than at the next half-second tick, however slow its owner is.
TEST_F(UntakenCopiesTest, AWriteWaitsUntilTheCopyMadeBeforeItIsRecorded)
{
    pasteboard.holdReads(); // an owner slow to answer
    pasteboard.setContent({ item({ { text, "copied just now" } }) });
    ASSERT_TRUE(copies.any());

    QStringList storedWhenWritten;
    bool written = false;
    copies.whenTaken(&copies, [&] {
        storedWhenWritten = storedTitles();
        written = pasteboard.writeItems({ item({ { text, "the program's own" } }) });
    });
    EXPECT_FALSE(written);
    EXPECT_TRUE(monitor->isCapturing()) << "the copy is not taken now but at the next tick";

    pasteboard.releaseReads();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return written; }));
    EXPECT_EQ(storedWhenWritten, QStringList{ "copied just now" });
    // The program's own write is no copy to wait for.
    EXPECT_FALSE(copies.any());
    bool again = false;
    copies.whenTaken(&copies, [&] { again = true; });
    EXPECT_TRUE(again);
}

// Nothing to wait for: the write runs before whenTaken() returns.
TEST_F(UntakenCopiesTest, AWriteRunsAtOnceWhenNoCopyIsLeftToTake)
{
    const struct {
        const char* name;
        std::function<void()> before;
    } cases[] = {
        { "nothing changed", [] {} },
        { "the last change is the program's own write",
            [this] {
                pasteboard.writeItems({ item({ { text, "own" } }) });
            } },
        { "the last change is the program's own clear", [this] { pasteboard.clearContents(); } },
        { "recording is paused",
            [this] {
                monitor->stopPolling();
                pasteboard.setContent({ item({ { text, "copied while paused" } }) });
            } },
        { "the recorder is gone",
            [this] {
                monitor.reset();
                pasteboard.setContent({ item({ { text, "copied without a recorder" } }) });
            } },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.before();
        bool ran = false;
        copies.whenTaken(&copies, [&] { ran = true; });
        EXPECT_TRUE(ran);
    }
}

// A copy an ignored program made is taken without being read: the write goes on, and nothing is recorded.
TEST_F(UntakenCopiesTest, AnIgnoredProgramsCopyIsTakenAtOnceWithoutRecordingIt)
{
    SharedValueStore::shared().set(
        ignoreAppsFileKey, { IgnoreApp{ QStringLiteral("org.example.Editor"), QStringLiteral("Editor") } });
    pasteboard.setContent({ item({ { text, "a secret" } }) });
    ASSERT_TRUE(copies.any());
    bool ran = false;
    copies.whenTaken(&copies, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(pasteboard.readCount(), 0);
    EXPECT_TRUE(storedTitles().isEmpty());
}

// Writes asked for while a copy is taken run in the order asked, and not once what asked for them is gone; one that
// leaves a new outside copy behind makes the rest wait for it too.
TEST_F(UntakenCopiesTest, WaitingWritesRunInOrderAndOnlyWhileTheirAskerLives)
{
    pasteboard.holdReads();
    pasteboard.setContent({ item({ { text, "first copy" } }) });
    QStringList ran;
    QStringList storedAtLast;
    auto gone = std::make_unique<QObject>();
    copies.whenTaken(&copies, [&] {
        ran.append(QStringLiteral("first"));
        pasteboard.setContent({ item({ { text, "second copy" } }) }); // another program copies meanwhile
    });
    copies.whenTaken(gone.get(), [&] { ran.append(QStringLiteral("gone")); });
    copies.whenTaken(&copies, [&] {
        ran.append(QStringLiteral("last"));
        storedAtLast = storedTitles();
    });
    gone.reset();
    pasteboard.releaseReads();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ran.contains(QStringLiteral("last")); }));
    EXPECT_EQ(ran, (QStringList{ "first", "last" }));
    storedAtLast.sort();
    EXPECT_EQ(storedAtLast, (QStringList{ "first copy", "second copy" }));
}
