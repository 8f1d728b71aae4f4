// The paste stack with fake clipboard, keyboard and hot keys: what it collects, in which order, and what
// Ctrl+V, clicks and the menu items paste and remove.
#include "Database/DatabaseQueue.h"
#include "Extensions/PasteboardType.h"
#include "HistoryPanel/HistoryPanelList.h"
#include "HistoryPanel/HistoryPreviewPresenter.h"
#include "HistoryPanel/HistoryRowModel.h"
#include "ImageFixtures.h"
#include "PasteStack/PanelTestKit.h"
#include "PasteStack/PasteStackPanel.h"
#include "PasteStack/PasteStackWindowController.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "QtPrinters.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/ActionsTestSupport.h"
#include "Store/History/HistoryActions.h"
#include "Store/Persistence.h"
#include "Store/Schema/InMemoryDatabase.h"
#include "TestClock.h"
#include "TestSupport.h"
#include "Widgets/MouseSelectionTableView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;
using namespace PanelTestKit;
using TestSupport::waitUntil;

namespace {

// Drives the paste stack's controller over a fake clipboard, keyboard and hot keys and the shared
// in-memory database, checking what it collects, in which order, and what pasting and deleting
// remove. The fixture builds a fresh controller on each openStack, so looping tests clear the
// histories between cases. The copy helper puts text on the fake clipboard, forces one monitor
// check, waits for its capture to end and moves the test clock a second on. Tests that call
// copyText and tick directly leave the clock standing, so their copies share one second. Pastes
// are observed through the fake pasteboard's writes and the recording poster's key presses.
QStringList titles(const QList<History>& histories)
{
    QStringList result;
    for (const History& history : histories) {
        result.append(history.title);
    }
    return result;
}

// Holds a clock, the fakes and the controller. The histories table is emptied before and after
// each test because the in-memory database is shared and outlives the fixture.
class PasteStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        deleteAllHistories(*database());
    }
    void TearDown() override
    {
        // The controller is destroyed first, before the rows it lists are deleted and the shared
        // values it reads are reset.
        stack.reset();
        deleteAllHistories(*database());
        SharedValueStore::shared().reset();
    }

    static std::shared_ptr<DatabaseWriter> database()
    {
        // The same in-memory database that pasteStackServices falls back to when none is given, so
        // the tests see what the controller stores.
        return std::shared_ptr<DatabaseWriter>(InMemoryDatabase::shared().database());
    }

    PasteStackWindowController& makeStack()
    {
        // Assigning destroys any controller left from an earlier case, after the new one has been
        // constructed.
        stack = std::make_unique<PasteStackWindowController>(pasteStackServices(fakes));
        return *stack;
    }

    PasteStackWindowController& openStack()
    {
        makeStack().showPanel();
        return *stack;
    }

    // Another program copies the text and the stack's next tick looks at the clipboard.
    void copy(const QString& text)
    {
        fakes.copyText(text);
        tick();
        // The clock moves on after the check so that the next copy is dated a later second. Copies
        // meant to share a second skip this helper.
        clock.advance(1s);
    }

    void tick()
    {
        // Forces one look at the clipboard now instead of waiting for the monitor's next scheduled
        // tick.
        stack->monitor().checkForChangesInPasteboard();
        // Capturing runs asynchronously, so the helper returns only once the copy has been taken
        // or skipped. A failed assertion here ends only this helper, not the calling test.
        ASSERT_TRUE(waitUntil([&] { return !stack->monitor().isCapturing(); }));
    }

    qint64 storedCount()
    {
        // Counts the rows stored in the histories table, apart from what the panel lists.
        return *database()->read([](Database& db) { return fetchCount(db, Request(History::table())); });
    }

    // A real click on the row, with the pointer there (the preview's popover looks where the pointer is).
    void clickRow(int row)
    {
        MouseSelectionTableView& table = stack->list()->table();
        // The row's centre in viewport coordinates: mapped to global for the cursor and used as it
        // is for the click.
        const QPoint at = table.visualRect(stack->list()->model().index(row)).center();
        QCursor::setPos(table.viewport()->mapToGlobal(at));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    bool waitForItems(const QStringList& expected)
    {
        // Compares titles in order, so it checks the stack's sorting as well as its content.
        return waitUntil([&] { return titles(stack->items()) == expected; });
    }

    TestClock clock;
    PanelFakes fakes;
    std::unique_ptr<PasteStackWindowController> stack;
};

} // namespace

TEST_F(PasteStackTest, CollectsOnlyWhatIsCopiedWhileItIsOpenAndKeepsItWhenClosed)
{
    // Already on the clipboard before the stack opens, so it must not be collected.
    fakes.copyText(QStringLiteral("already on the clipboard"));
    openStack();
    EXPECT_TRUE(stack->monitor().isPolling());
    tick();
    // The first tick after opening takes the clipboard as found and stores nothing.
    EXPECT_EQ(storedCount(), 0);

    copy(QStringLiteral("first"));
    ASSERT_TRUE(waitForItems({ QStringLiteral("first") }));

    stack->closePanel();
    // Closing stops polling as well as hiding the panel.
    EXPECT_FALSE(stack->monitor().isPolling());
    EXPECT_FALSE(stack->panel()->isVisible());
    fakes.copyText(QStringLiteral("copied while closed"));

    stack->showPanel();
    tick();
    // Still 1: the closed stack kept "first" in the database and did not add what was copied while
    // it was closed.
    EXPECT_EQ(storedCount(), 1);
    EXPECT_TRUE(waitForItems({ QStringLiteral("first") }));
}

// Showing the stack again while it is open (the tray's item, its shortcut) starts afresh as well: what is on
// the clipboard by then is not collected, and the tick restarts even when it was asleep.
TEST_F(PasteStackTest, EveryShowStartsFromTheClipboardAsItIsThen)
{
    openStack();
    // Waits until the monitor has stopped scheduling ticks, the asleep state that the second show
    // must wake it from.
    ASSERT_TRUE(waitUntil([&] { return !stack->monitor().isTickScheduled(); }));
    stack->showPanel();
    EXPECT_TRUE(stack->monitor().isTickScheduled());

    // Copied between the second and third show, so the third show takes it as the starting
    // clipboard.
    fakes.copyText(QStringLiteral("copied before the third show"));
    stack->showPanel();
    tick();
    EXPECT_EQ(storedCount(), 0);

    copy(QStringLiteral("after the third show"));
    EXPECT_TRUE(waitForItems({ QStringLiteral("after the third show") }));
}

TEST_F(PasteStackTest, PauseClipboardStopsCollectingAndSkipsWhatWasCopiedMeanwhile)
{
    openStack();
    // Setting the shared pause key stops polling at once, with no tick needed.
    Shared<bool>(pasteboardMonitorPausedKey).set(true);
    EXPECT_FALSE(stack->monitor().isPolling());
    fakes.copyText(QStringLiteral("copied while paused"));

    Shared<bool>(pasteboardMonitorPausedKey).set(false);
    EXPECT_TRUE(stack->monitor().isPolling());
    // After resuming, the tick finds the copy made during the pause and skips it.
    tick();
    EXPECT_EQ(storedCount(), 0);
    copy(QStringLiteral("after the pause"));
    EXPECT_TRUE(waitForItems({ QStringLiteral("after the pause") }));
}

TEST_F(PasteStackTest, ItemsAreOrderedByDateCopiedAndACopyAgainMovesItsItem)
{
    const struct {
        PasteStackSortOption option;
        QStringList expected;
    } cases[] = {
        { PasteStackSortOption::OldestFirst, { "b", "c", "a" } },
        { PasteStackSortOption::NewestFirst, { "a", "c", "b" } },
    };
    for (const auto& [option, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(option));
        // Each case opens a new controller over the same database, so the previous case's
        // histories are cleared first.
        deleteAllHistories(*database());
        Shared<PasteStackSortOption>(pasteStackSortOptionKey).set(option);
        openStack();
        // With a second between copies, "a" is copied at 0 and again at 3. It therefore moves
        // after b (1) and c (2) instead of being stored twice: oldest first gives b, c, a, and
        // storedCount stays 3.
        for (const char* text : { "a", "b", "c", "a" }) {
            copy(QString::fromLatin1(text));
        }
        // Prints the actual order when the wait times out.
        EXPECT_TRUE(waitForItems(expected)) << titles(stack->items()).join(u',').toStdString();
        EXPECT_EQ(storedCount(), 3);
    }
}

TEST_F(PasteStackTest, ChoosingAnotherOrderReordersAndClearEmptiesTheStack)
{
    openStack();
    copy(QStringLiteral("a"));
    copy(QStringLiteral("b"));
    ASSERT_TRUE(waitForItems({ QStringLiteral("a"), QStringLiteral("b") }));

    // Triggering the menu action writes the shared sort setting, and the list reorders to match.
    stack->panel()->sortAction(PasteStackSortOption::NewestFirst)->trigger();
    EXPECT_EQ(Shared<PasteStackSortOption>(pasteStackSortOptionKey).get(), PasteStackSortOption::NewestFirst);
    EXPECT_TRUE(waitForItems({ QStringLiteral("b"), QStringLiteral("a") }));
    // With the newest item on top, the scroll direction is Up.
    EXPECT_EQ(stack->scrollDirection(), PasteStackWindowController::ScrollDirection::Up);

    // The clear button deletes the stored histories as well as emptying the list.
    stack->panel()->comboActionButton()->click();
    EXPECT_TRUE(stack->items().isEmpty());
    EXPECT_EQ(storedCount(), 0);
}

TEST_F(PasteStackTest, CtrlVWithAnEmptyStackGoesThroughAsAnOrdinaryPaste)
{
    openStack();
    // While the stack is open, Ctrl+V is the one key grabbed.
    ASSERT_EQ(fakes.grabber.grabbed(), std::vector<FakeHotKeyGrabber::Key>{ ctrlV });

    fakes.grabber.press(ctrlV);
    ASSERT_EQ(fakes.poster.posted().size(), 1u);
    EXPECT_EQ(fakes.poster.posted()[0].keysym, keysymV);
    EXPECT_EQ(fakes.poster.posted()[0].modifiers, Qt::ControlModifier);
    // The forwarded Ctrl+V went out with the grab released, so the press does not come back to the
    // stack, and no clipboard write was made.
    EXPECT_FALSE(fakes.poster.posted()[0].ctrlVGrabbed);
    EXPECT_TRUE(fakes.pasteboard.writes().isEmpty());
    // The grab is back in place after the forwarded press.
    EXPECT_EQ(fakes.grabber.grabbed(), std::vector<FakeHotKeyGrabber::Key>{ ctrlV });
}

TEST_F(PasteStackTest, CtrlVPastesTheItemsOneByOneInTheStacksOrderAndRemovesThem)
{
    const struct {
        PasteStackSortOption option;
        QString first;
        QString second;
    } cases[] = {
        { PasteStackSortOption::OldestFirst, QStringLiteral("A"), QStringLiteral("B") },
        { PasteStackSortOption::NewestFirst, QStringLiteral("B"), QStringLiteral("A") },
    };
    for (const auto& [option, first, second] : cases) {
        SCOPED_TRACE(static_cast<int>(option));
        deleteAllHistories(*database());
        // Clearing the poster's records makes pastes() count from zero in each case.
        fakes.poster.clear();
        Shared<PasteStackSortOption>(pasteStackSortOptionKey).set(option);
        openStack();
        copy(QStringLiteral("A"));
        copy(QStringLiteral("B"));
        ASSERT_TRUE(waitUntil([&] { return stack->items().size() == 2; }));

        fakes.grabber.press(ctrlV);
        ASSERT_TRUE(waitUntil([&] { return fakes.poster.pastes() == 1u; }));
        // The first press writes the first item of the chosen order and posts one Ctrl+V.
        EXPECT_EQ(fakes.writtenText(), first);
        // Each write carries the transient marker, one of the types the stack refuses when dropped
        // on it.
        EXPECT_TRUE(fakes.pasteboard.writes().last().first().hasType(QString(PasteboardType::transient)));
        // By the time its paste is posted, the pasted item has left the list.
        EXPECT_EQ(titles(stack->items()), QStringList{ second });

        fakes.grabber.press(ctrlV);
        ASSERT_TRUE(waitUntil([&] { return fakes.poster.pastes() == 2u; }));
        EXPECT_EQ(fakes.writtenText(), second);
        EXPECT_TRUE(stack->items().isEmpty());
        // Its stored row goes too, which is waited for rather than checked at once.
        EXPECT_TRUE(waitUntil([&] { return storedCount() == 0; }));

        const qsizetype writes = fakes.pasteboard.writes().size();
        fakes.grabber.press(ctrlV); // an empty stack: an ordinary paste
        // No write for the empty stack, yet the ordinary Ctrl+V still counts as the third paste.
        EXPECT_EQ(fakes.pasteboard.writes().size(), writes);
        ASSERT_EQ(fakes.poster.pastes(), 3u);
        // No key from any press of the case went out while Ctrl+V was grabbed.
        for (const RecordingPoster::Press& press : fakes.poster.posted()) {
            EXPECT_FALSE(press.ctrlVGrabbed);
        }
        EXPECT_EQ(stack->scrollDirection(), PasteStackWindowController::ScrollDirection::Up);
    }
}

// An item copied again in the second a newer one was first copied in comes after it, as a later copy does: the
// stack (newest first) and the clipboard agree on what was copied last.
TEST_F(PasteStackTest, AnItemCopiedAgainInTheSecondOfANewerCopyComesAfterIt)
{
    Shared<PasteStackSortOption>(pasteStackSortOptionKey).set(PasteStackSortOption::NewestFirst);
    openStack();
    copy(QStringLiteral("old"));
    // The clock was last moved after the first "old", so "new" and the second "old" share one
    // second.
    for (const QString& text : { QStringLiteral("new"), QStringLiteral("old") }) {
        fakes.copyText(text);
        tick(); // the clock stands still
    }
    // Newest first, the second copy of "old" still comes before "new", and it reuses the stored
    // row, leaving 2.
    EXPECT_TRUE(waitForItems({ QStringLiteral("old"), QStringLiteral("new") }))
        << titles(stack->items()).join(u',').toStdString();
    EXPECT_EQ(storedCount(), 2);
}

// The copy's date is kept to the second: copies of the same second keep the order they were made in.
TEST_F(PasteStackTest, CopiesOfTheSameSecondPasteInTheChosenOrder)
{
    const struct {
        PasteStackSortOption option;
        QStringList pasted;
    } cases[] = {
        { PasteStackSortOption::OldestFirst, { "first", "second", "third" } },
        { PasteStackSortOption::NewestFirst, { "third", "second", "first" } },
    };
    for (const auto& [option, pasted] : cases) {
        SCOPED_TRACE(static_cast<int>(option));
        deleteAllHistories(*database());
        Shared<PasteStackSortOption>(pasteStackSortOptionKey).set(option);
        openStack();
        // With the clock standing, all three copies are dated the same second, so only their order
        // of arrival tells them apart.
        for (const QString& text : { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") }) {
            fakes.copyText(text);
            tick(); // the clock stands still
        }
        ASSERT_TRUE(waitUntil([&] { return stack->items().size() == 3; }));
        // Pressed faster than an item is read: each press waits for the one before and pastes the next item.
        const qsizetype writesBefore = fakes.pasteboard.writes().size();
        const std::size_t pastesBefore = fakes.poster.pastes();
        // Three presses sent back to back; the test then waits for all three posted pastes.
        for (int i = 0; i < 3; ++i) {
            fakes.grabber.press(ctrlV);
        }
        ASSERT_TRUE(waitUntil([&] { return fakes.poster.pastes() == pastesBefore + 3; }));
        QStringList written;
        for (const QList<PasteboardItemData>& write : fakes.pasteboard.writes().mid(writesBefore)) {
            // A write without plain text shows up as an empty entry in the comparison.
            written.append(write.first().string(QString(PasteboardType::string)).value_or(QString()));
        }
        EXPECT_EQ(written, pasted);
        // All three items leave once pasted.
        EXPECT_TRUE(waitUntil([&] { return stack->items().isEmpty(); }));
    }
}

TEST_F(PasteStackTest, AnItemStaysUntilItWasReallyPasted)
{
    openStack();
    copy(QStringLiteral("A"));
    ASSERT_TRUE(waitForItems({ QStringLiteral("A") }));

    // With the clipboard write failing, the press posts no key and the item stays.
    fakes.pasteboard.setFailWrites(true);
    fakes.grabber.press(ctrlV);
    // Drains the background work the press started before checking that nothing happened.
    ActionsTest::finishBackgroundWork();
    EXPECT_EQ(fakes.poster.pastes(), 0u);
    EXPECT_EQ(titles(stack->items()), QStringList{ QStringLiteral("A") });

    fakes.pasteboard.setFailWrites(false);
    // With keyboard access withdrawn and rechecked, the item is still written to the clipboard but
    // no key is posted. A keyboard-access request is recorded with the paste stack as its source,
    // and the item stays both listed and stored.
    fakes.probe.setTrusted(false);
    fakes.permission.recheck();
    fakes.grabber.press(ctrlV);
    ASSERT_TRUE(waitUntil([&] { return !fakes.keyboardAccessRequests.isEmpty(); }));
    EXPECT_EQ(fakes.writtenText(), QStringLiteral("A"));
    EXPECT_EQ(fakes.poster.pastes(), 0u);
    EXPECT_EQ(fakes.keyboardAccessRequests, QList{ AccessibilitySource::PasteStack });
    EXPECT_EQ(titles(stack->items()), QStringList{ QStringLiteral("A") });
    EXPECT_EQ(storedCount(), 1);

    // XTerm pastes PRIMARY with Shift+Insert: without PRIMARY nothing can reach it and no key goes out.
    fakes.probe.setTrusted(true);
    fakes.permission.recheck();
    // XTerm is frontmost while the fake clipboard refuses to take the primary selection.
    fakes.workspace.setFrontmostApplication(
        RunningApplication{ QStringLiteral("xterm"), QStringLiteral("XTerm"), {}, 4'194'305 });
    fakes.pasteboard.setRefusePrimarySelection(true);
    fakes.grabber.press(ctrlV);
    ActionsTest::finishBackgroundWork();
    // The poster has recorded no key at all since the test began.
    EXPECT_TRUE(fakes.poster.posted().empty());
    EXPECT_EQ(titles(stack->items()), QStringList{ QStringLiteral("A") });

    fakes.pasteboard.setRefusePrimarySelection(false);
    fakes.grabber.press(ctrlV);
    ASSERT_TRUE(waitUntil([&] { return stack->items().isEmpty(); }));
    // This press sends the only key of the whole test, with Shift as its modifier rather than
    // Control.
    ASSERT_EQ(fakes.poster.posted().size(), 1u);
    EXPECT_EQ(fakes.poster.posted().front().modifiers, Qt::ShiftModifier);
}

TEST_F(PasteStackTest, PlainTextPastesRemoveOnlyTheItemsThatHadPlainText)
{
    openStack();
    // Stored straight into the database rather than copied. The stack lists them once it sees the
    // rows, with the image dated a second later than the text.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    storeHistory(*database(), QStringLiteral("text"), ContentType::PlainText, now);
    storeHistory(*database(), QString(), ContentType::Image, now.addSecs(1),
        { { QString(PasteboardType::png), QByteArray("not decoded here") } });
    ASSERT_TRUE(waitUntil([&] { return stack->items().size() == 2; }));
    HistoryPanelList& list = *stack->list();

    // Alt+click on the image: nothing to write, no keystroke, the item stays.
    list.table().selectionModel()->select(list.model().index(1), QItemSelectionModel::ClearAndSelect);
    list.clickRow(1, Qt::AltModifier);
    ActionsTest::finishBackgroundWork();
    EXPECT_TRUE(fakes.pasteboard.writes().isEmpty());
    EXPECT_EQ(fakes.poster.pastes(), 0u);
    EXPECT_EQ(stack->items().size(), 2);

    // "Paste As Plain Text" on both: the text is pasted and leaves; the image stays.
    list.table().selectAll();
    // Row -1 with both rows selected; only the text has a plain-text form to paste.
    list.perform(HistoryVerb::PasteAsPlainText, -1);
    ASSERT_TRUE(waitUntil([&] { return fakes.poster.pastes() == 1u; }));
    EXPECT_EQ(fakes.writtenText(), QStringLiteral("text"));
    // Exactly one item is left, and it is the image.
    ASSERT_EQ(stack->items().size(), 1);
    EXPECT_EQ(stack->items().first().contentType, ContentType::Image);
}

// Newest first, a copy that comes while a row's menu shows moves every row down, and an item may leave the stack
// meanwhile: Paste and Delete act on the item right-clicked, and on nothing once it is gone.
TEST_F(PasteStackTest, AMenusItemsActOnTheItemItOpenedOnWhateverComesOrGoesMeanwhile)
{
    Shared<PasteStackSortOption>(pasteStackSortOptionKey).set(PasteStackSortOption::NewestFirst);
    openStack();
    // Newest first the rows are d, c, b, a, so row 1 is "c" for the first case.
    for (const char* text : { "a", "b", "c", "d" }) {
        copy(QString::fromLatin1(text));
    }
    ASSERT_TRUE(waitUntil([&] { return stack->items().size() == 4; }));
    HistoryPanelList& list = *stack->list();
    int copies = 0;
    // Called while the menu shows: copies a new text and answers whether it has reached the top
    // row, which pushes the right-clicked item from row 1 to row 2.
    const auto copyArrives = [&]() -> std::function<bool()> {
        const QString text = QStringLiteral("copy %1").arg(++copies);
        copy(text);
        return [this, text] { return titles(stack->items()).value(0) == text; };
    };
    const auto goneElsewhere = [&]() -> std::function<bool()> {
        // Row 1 still holds the right-clicked item when this runs, and it is deleted straight from
        // the database.
        const History clicked = *list.model().itemAt(1);
        database()->write([&](Database& db) { deleteHistoriesIgnoringErrors(db, QList<History>{ clicked }); });
        return [this, title = clicked.title] { return !titles(stack->items()).contains(title); };
    };
    struct Case {
        const char* name;
        HistoryVerb item;
        bool gone; // the item leaves the stack elsewhere, else a copy comes
    };
    const Case cases[] = {
        { "Paste, a copy coming", HistoryVerb::Paste, false },
        { "Delete, a copy coming", HistoryVerb::Delete, false },
        { "Paste, the item gone", HistoryVerb::Paste, true },
        { "Delete, the item gone", HistoryVerb::Delete, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The title under the right click, captured before the menu opens.
        const QString clicked = titles(stack->items()).value(1);
        const qsizetype writes = fakes.pasteboard.writes().size();
        ASSERT_TRUE(
            chooseWhileRowsChange(list, 1, c.gone ? std::function(goneElsewhere) : std::function(copyArrives), c.item));
        ActionsTest::finishBackgroundWork();
        // A paste is recognised by the clipboard having one more write.
        const bool pasted = fakes.pasteboard.writes().size() > writes;
        // Only Paste with a copy arriving pastes; once the item is gone, Paste does nothing.
        EXPECT_EQ(pasted, c.item == HistoryVerb::Paste && !c.gone);
        if (pasted) {
            EXPECT_EQ(fakes.writtenText(), clicked);
        }
        // Pasted or deleted, the item right-clicked alone left the stack.
        EXPECT_TRUE(waitUntil([&] { return !titles(stack->items()).contains(clicked); }));
        // &c - cases is the case's index. Each case removes one item and each copy case adds one:
        // case 0 gives 4 + 1 - 0 - 1 = 4, case 1 gives 4 + 2 - 1 - 1 = 4, case 2 gives 4 + 2 - 2 -
        // 1 = 3, and case 3 gives 4 + 2 - 3 - 1 = 2.
        EXPECT_EQ(stack->items().size(), 4 + copies - static_cast<int>(&c - cases) - 1);
    }
}

TEST_F(PasteStackTest, AClickPastesItsRowAndTheStackStaysOpen)
{
    openStack();
    for (const char* text : { "one", "two", "three" }) {
        copy(QString::fromLatin1(text));
    }
    ASSERT_TRUE(waitUntil([&] { return stack->items().size() == 3; }));
    HistoryPanelList& list = *stack->list();

    // Row 1, "two", is selected first, so the Control-click below meets an existing selection.
    list.table().selectionModel()->select(list.model().index(1), QItemSelectionModel::ClearAndSelect);
    list.clickRow(1, Qt::ControlModifier); // extends the selection only
    EXPECT_TRUE(fakes.pasteboard.writes().isEmpty());

    // A plain click pastes "two", removes it and leaves the panel open.
    list.clickRow(1, Qt::NoModifier);
    ASSERT_TRUE(waitUntil([&] { return fakes.poster.pastes() == 1u; }));
    EXPECT_EQ(fakes.writtenText(), QStringLiteral("two"));
    EXPECT_EQ(titles(stack->items()), (QStringList{ QStringLiteral("one"), QStringLiteral("three") }));
    EXPECT_TRUE(stack->isVisible());
}

TEST_F(PasteStackTest, WithoutKeyboardAccessTheStackExplainsAndClosesAgain)
{
    // Access is withdrawn before the stack opens: opening asks for it once and then leaves the
    // panel hidden, with no hot key grabbed and no polling.
    fakes.probe.setTrusted(false);
    fakes.permission.recheck();
    openStack();
    EXPECT_EQ(fakes.keyboardAccessRequests, QList{ AccessibilitySource::PasteStack });
    EXPECT_FALSE(stack->isVisible());
    EXPECT_FALSE(stack->panel()->isVisible());
    EXPECT_TRUE(fakes.grabber.grabbed().empty());
    EXPECT_FALSE(stack->monitor().isPolling());
}

TEST_F(PasteStackTest, ADropFromAnotherProgramIsCollectedUnlessMarkedSecretOrTransient)
{
    openStack();
    // Drag events go to the list's viewport, where the table takes drops.
    QWidget* viewport = stack->list()->table().viewport();
    // Whether the drag is taken as it enters and as it is dropped.
    const auto dropOnStack = [viewport](const QMimeData& data) {
        // Sent synchronously, so each event's accepted flag can be read right after it.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        return std::pair(enter.isAccepted(), drop.isAccepted());
    };
    // Each marker type refuses the drag both as it enters and as it is dropped, even with plain
    // text alongside.
    for (const QLatin1StringView marker :
        { PasteboardType::concealed, PasteboardType::transient, PasteboardType::passwordManagerHint }) {
        SCOPED_TRACE(marker.data());
        QMimeData secret;
        secret.setText(QStringLiteral("hunter2"));
        secret.setData(marker, "secret");
        EXPECT_EQ(dropOnStack(secret), std::pair(false, false));
    }

    QMimeData data;
    data.setText(QStringLiteral("dropped text"));
    EXPECT_EQ(dropOnStack(data), std::pair(true, true));
    EXPECT_TRUE(waitForItems({ QStringLiteral("dropped text") })); // the refused secrets never came

    QMimeData unknown;
    unknown.setData(QStringLiteral("application/x-something-else"), "x");
    // A type the stack does not know is refused by the static check, without sending any events.
    EXPECT_FALSE(PasteStackPanel::acceptsDrop(unknown));
}

TEST_F(PasteStackTest, APreviewMovesToTheRowClickedWhileItIsShownInsteadOfPasting)
{
    openStack();
    for (const char* text : { "one", "two", "three" }) {
        copy(QString::fromLatin1(text));
    }
    ASSERT_TRUE(waitUntil([&] { return stack->items().size() == 3; }));
    HistoryPanelList& list = *stack->list();
    HistoryPreviewPresenter& preview = list.preview();

    // Quick Look on row 0 shows the preview over it.
    list.perform(HistoryVerb::QuickLook, 0);
    ASSERT_TRUE(waitUntil([&] { return preview.isShown(); }));
    EXPECT_EQ(preview.shownRow(), 0);

    // A click on row 2 closes the popover with its press and moves the preview there.
    clickRow(2);
    // No write: the click moved the preview instead of pasting.
    EXPECT_TRUE(fakes.pasteboard.writes().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return preview.isShown(); }));
    EXPECT_EQ(preview.shownRow(), 2);

    // Asking again for the row shown closes it, and the row is no longer selected.
    list.perform(HistoryVerb::QuickLook, 2);
    EXPECT_FALSE(preview.isShown());
    EXPECT_TRUE(list.table().selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(PasteStackTest, AClickOnTheRowWhosePreviewIsOpenPastesItAndOtherClosingsPasteNothing)
{
    openStack();
    for (const char* text : { "one", "two", "three", "four" }) {
        copy(QString::fromLatin1(text));
    }
    ASSERT_TRUE(waitUntil([&] { return stack->items().size() == 4; }));
    HistoryPanelList& list = *stack->list();
    HistoryPreviewPresenter& preview = list.preview();
    MouseSelectionTableView& table = list.table();
    // Shows the preview on a row and waits until it is shown on that row.
    const auto showPreview = [&](int row) {
        list.perform(HistoryVerb::QuickLook, row);
        return waitUntil([&] { return preview.isShown() && preview.shownRow() == row; });
    };

    // The row shown: the click closes the preview and pastes that row, which leaves the stack.
    ASSERT_TRUE(showPreview(1));
    // In the default order the rows are one, two, three, four, so row 1 is "two".
    clickRow(1);
    EXPECT_FALSE(preview.isShown());
    ASSERT_TRUE(waitUntil([&] { return fakes.poster.pastes() == 1u; }));
    EXPECT_EQ(fakes.writtenText(), QStringLiteral("two"));
    EXPECT_TRUE(waitForItems({ QStringLiteral("one"), QStringLiteral("three"), QStringLiteral("four") }));

    // A right press on another row closes the preview for good: the click after it pastes.
    ASSERT_TRUE(showPreview(0));
    // With "two" gone, row 2 is "four".
    const QPoint third = table.visualRect(list.model().index(2)).center();
    QCursor::setPos(table.viewport()->mapToGlobal(third));
    QTest::mousePress(table.viewport(), Qt::RightButton, Qt::NoModifier, third);
    QTest::mouseRelease(table.viewport(), Qt::RightButton, Qt::NoModifier, third);
    // Closes the context menu that the right click opened, without choosing anything.
    list.contextMenu().hide();
    EXPECT_FALSE(preview.isShown());
    // Still one paste: the right press only closed the preview.
    EXPECT_EQ(fakes.poster.pastes(), 1u);
    clickRow(2);
    ASSERT_TRUE(waitUntil([&] { return fakes.poster.pastes() == 2u; }));
    EXPECT_EQ(fakes.writtenText(), QStringLiteral("four"));
    EXPECT_TRUE(waitForItems({ QStringLiteral("one"), QStringLiteral("three") }));

    // A left press on another row that is released elsewhere moves nothing; the next click on that row pastes.
    ASSERT_TRUE(showPreview(0));
    // Row 1 is now "three".
    const QPoint second = table.visualRect(list.model().index(1)).center();
    QCursor::setPos(table.viewport()->mapToGlobal(second));
    QTest::mousePress(table.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    // Released 20 pixels above the viewport, outside every row.
    QTest::mouseRelease(table.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(second.x(), -20));
    EXPECT_FALSE(preview.isShown());
    clickRow(1);
    EXPECT_FALSE(preview.isShown());
    ASSERT_TRUE(waitUntil([&] { return fakes.poster.pastes() == 3u; }));
    EXPECT_EQ(fakes.writtenText(), QStringLiteral("three"));

    // A press outside the rows closes the preview and pastes nothing.
    ASSERT_TRUE(showPreview(0));
    // 2 pixels above the viewport's bottom, below the two rows left, and checked to fall on no
    // row.
    const QPoint below(5, table.viewport()->height() - 2);
    ASSERT_FALSE(table.indexAt(below).isValid());
    QCursor::setPos(table.viewport()->mapToGlobal(below));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_FALSE(preview.isShown());
    // Still three pastes.
    EXPECT_EQ(fakes.poster.pastes(), 3u);
}

// The stack over a database that counts the reads asked for on the interface thread and asset files that record
// the threads reading them: its preview and every paste read on workers.
TEST_F(PasteStackTest, PreviewingAndPastingReadOnWorkers)
{
    using namespace ActionsTest;
    // A database that counts the reads made on the interface thread and asset files that record
    // which threads read them; both replace the defaults in the services.
    const std::shared_ptr<RefusingDatabase> refusing = RefusingDatabase::open();
    GatedPersistence gated;
    stack = std::make_unique<PasteStackWindowController>(pasteStackServices(fakes, refusing, gated));
    // Oldest first, so the image with the earliest date is item 0, followed by "second" and
    // "third" a second apart.
    Shared<PasteStackSortOption>(pasteStackSortOptionKey).set(PasteStackSortOption::OldestFirst);
    const QByteArray pngData = ImageFixtures::pngBytes(40, 30);
    // The image's stored data is the encoded PNG, compared byte for byte after its paste.
    insertHistory(*refusing, ContentType::Image, QString(), { { png, pngData, 0, true } },
        QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC));
    insertHistory(*refusing, ContentType::PlainText, QStringLiteral("second"), { { text, "second" } },
        QDateTime::fromSecsSinceEpoch(1'600'000'001, Qt::UTC));
    insertHistory(*refusing, ContentType::PlainText, QStringLiteral("third"), { { text, "third" } },
        QDateTime::fromSecsSinceEpoch(1'600'000'002, Qt::UTC));
    // Shown after the rows exist, so they are listed without any copy.
    stack->showPanel();
    ASSERT_TRUE(waitUntil([&] { return stack->items().size() == 3; }));
    HistoryPanelList& list = *stack->list();

    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> done;
    };
    // Each case acts and then waits for its effect: the image's preview; Ctrl+V pasting the
    // image's PNG bytes; the next item as plain text ("second"); and a click on row 0, which by
    // then is "third".
    const Case cases[] = {
        { "the image's preview", [&] { list.preview().showPreview(0); },
            [&] { return list.preview().shownRow() == 0; } },
        { "Ctrl+V of the image",
            [&] {
                list.preview().dismiss();
                fakes.grabber.press(ctrlV);
            },
            [&] {
                return fakes.poster.pastes() == 1u && !fakes.pasteboard.writes().isEmpty()
                    && fakes.pasteboard.writes().last().first().data(png) == pngData;
            } },
        { "the next item as plain text", [&] { stack->pasteNextStackItem(true); },
            [&] { return fakes.poster.pastes() == 2u && fakes.writtenText() == u"second"; } },
        { "a click on a row",
            [&] {
                list.table().selectionModel()->select(list.model().index(0), QItemSelectionModel::ClearAndSelect);
                list.clickRow(0, Qt::NoModifier);
            },
            [&] { return fakes.poster.pastes() == 3u && fakes.writtenText() == u"third"; } },
    };
    for (const Case& c : cases) {
        // The count restarts for each case, so each case is judged only by its own reads.
        refusing->countReadsFromNow();
        c.act();
        EXPECT_TRUE(waitUntil(c.done)) << c.name;
        EXPECT_EQ(refusing->readsOnInterfaceThread(), 0) << c.name;
    }
    EXPECT_TRUE(waitUntil([&] { return stack->items().isEmpty(); })) << "each item leaves once pasted";
    // Asset files were read, and none of them on the main thread.
    EXPECT_GT(gated.reads(), 0);
    EXPECT_FALSE(gated.readOnMainThread());
    // The controller is a fixture member and would otherwise live until TearDown, after these
    // locals are destroyed.
    stack.reset(); // before the asset files it reads go
}
