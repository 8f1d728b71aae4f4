// The paste list driven as a user would: shown by its toggle, searched, moved through with keys, and pasted
// from into the window the user was in, on fakes of the desktop.
#include "PasteListTestSupport.h"

#include "Database/Statement.h"
#include "Extensions/PasteboardType.h"
#include "PasteList/PasteListActions.h"
#include "PasteList/PasteListPasting.h"
#include "PasteList/PasteListPreview.h"
#include "PasteboardItemFixtures.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryActions.h"
#include "Store/Snippet/SnippetActions.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <future>
#include <mutex>

using namespace PasteListTest;
using namespace std::chrono_literals;

namespace {

class PasteListWindowTest : public PasteListFixture {
protected:
    // Three texts, newest first: "gamma three", "beta two", "alpha one".
    void addThreeTexts()
    {
        addHistory(QStringLiteral("alpha one"), 1);
        addHistory(QStringLiteral("beta two"), 2);
        addHistory(QStringLiteral("gamma three"), 3);
    }

    qint64 usageOf(const Snippet& snippet)
    {
        return db
            ->read([&](Database& d) {
                return fetchFirst<Snippet>(d,
                    Request(Snippet::table())
                        .filter(Snippet::TableColumns::id == SqlValue(UUIDText::lowercase(snippet.id))));
            })
            ->usage;
    }

    struct RowInput {
        const char* name;
        std::function<void()> input;
        int pastedRow; // of the rows a copy that came meanwhile starts; -1: nothing pasted and the list closed
    };
    // Keys and clicks on the shown list, each with the row it pastes.
    QList<RowInput> rowInputs()
    {
        return {
            { "Return", [this] { press(view(), Qt::Key_Return, Qt::NoModifier, 36); }, 0 },
            { "the digit 2", [this] { pressDigit(view(), 2); }, 1 },
            { "Down, then Return",
                [this] {
                    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
                    press(view(), Qt::Key_Return, Qt::NoModifier, 36);
                },
                1 },
            { "Return in the search field",
                [this] {
                    press(view(), Qt::Key_F, Qt::NoModifier, 41);
                    press(searchField(), Qt::Key_Return);
                },
                0 },
            { "a click on the first row",
                [this] { QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 5)); }, 0 },
            { "Escape", [this] { press(view(), Qt::Key_Escape); }, -1 },
        };
    }

    // The program's recorder of the list's database and clipboard, running; the paster waits for its copies.
    std::unique_ptr<PasteboardMonitor> startRecorder()
    {
        auto recorder = std::make_unique<PasteboardMonitor>(db, *assets, FaviconFiles::shared(), pasteboard, workspace);
        untakenCopies.watch(*recorder);
        recorder->startPolling();
        return recorder;
    }

    // Hides the shown list and waits until everything written so far is recorded and read into its rows: the last
    // paste's copy date too, which its writer stores on its own thread (a write queued after it has come once it has).
    void hideOnceEverythingIsRecorded(const PasteboardMonitor& recorder)
    {
        list().toggle();
        bool datesStored = false;
        db->asyncWrite([](Database&) {}, [&](const std::exception_ptr&) { datesStored = true; });
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return datesStored && list().holdsEveryWrite() && !recorder.hasUntakenCopy(); }));
    }
};

} // namespace

TEST_F(PasteListWindowTest, TheFirstToggleShowsTheListAndLeavesItVisibleSoTheNextHidesIt)
{
    addThreeTexts();
    activateEditor();
    list().toggle();
    ASSERT_TRUE(isShown());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panel().isActiveWindow(); }));
    waitForRows();
    EXPECT_TRUE(list().isVisible()) << "isPasteListVisible stays true while the panel is shown";
    EXPECT_EQ(rowTexts(), QStringList({ "gamma three", "beta two", "alpha one" }));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(panel().windowTitle(), "Paste List");
    EXPECT_EQ(panel().previousWindow(), editorWindow);
    EXPECT_TRUE(view().hasFocus());
    // What a screen reader names.
    EXPECT_EQ(view().accessibleName(), "Paste List");
    EXPECT_EQ(searchField().accessibleName(), "Search");
    EXPECT_EQ(panel().filterButton()->accessibleName(), "Filter");
    EXPECT_EQ(view().currentIndex().data(Qt::AccessibleTextRole).toString(), "1, Plain Text, gamma three");

    list().toggle();
    EXPECT_FALSE(isShown());
    EXPECT_FALSE(list().isVisible());
    EXPECT_EQ(workspace.activationRequests(), QList<WindowID>{ editorWindow }) << "the keyboard goes back";

    list().toggle();
    EXPECT_TRUE(isShown());
}

TEST_F(PasteListWindowTest, TheFlagMovesOnlyALoadedPanelAndFollowsItWhenItIsClosedOtherwise)
{
    const Shared<bool> flag(isPasteListVisibleKey);
    list();
    flag.set(true); // before the panel exists the flag moves nothing
    EXPECT_FALSE(list().isWindowLoaded());
    flag.set(false);

    shown();
    EXPECT_TRUE(panel().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    flag.set(false);
    EXPECT_FALSE(isShown());
    flag.set(true);
    EXPECT_TRUE(isShown());

    panel().close(); // the window manager closed it
    EXPECT_FALSE(flag.get());
    list().toggle();
    EXPECT_TRUE(isShown());
}

TEST_F(PasteListWindowTest, TypingSearchesOnceAfterAPauseWithTheTrimmedText)
{
    addThreeTexts();
    shown();
    QStringList committed;
    const ObservationToken watch = observe([&] { committed.append(Shared<QString>(pasteListQueryKey).get()); });
    committed.clear();

    press(view(), Qt::Key_Slash, Qt::NoModifier, 61, QStringLiteral("/"));
    ASSERT_TRUE(searchField().hasFocus());
    EXPECT_TRUE(panel().isSearchFieldActive());
    for (const QString& typed : { QStringLiteral(" "), QStringLiteral("t"), QStringLiteral("w") }) {
        press(searchField(), typed == u" " ? Qt::Key_Space : Qt::Key_A + (typed[0].unicode() - u'a'), Qt::NoModifier, 0,
            typed);
    }
    EXPECT_EQ(searchField().text(), " tw");
    EXPECT_TRUE(committed.isEmpty()) << "nothing is searched while typing goes on";
    EXPECT_EQ(rowTexts().size(), 3);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !committed.isEmpty(); }));
    EXPECT_EQ(committed, QStringList({ " tw" }));
    // A search tests whole texts: it reads on a worker.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rowTexts() == QStringList({ "beta two" }); }));
    EXPECT_EQ(selectedRow(), 0);

    // Escape empties the field, shows everything at once and gives the keys back to the list, where Space
    // previews again; Escape closes the preview, then, in the empty field, the list.
    press(searchField(), Qt::Key_Escape);
    EXPECT_EQ(searchField().text(), "");
    EXPECT_EQ(rowTexts().size(), 3);
    EXPECT_TRUE(isShown());
    ASSERT_TRUE(view().hasFocus());
    press(*QApplication::focusWidget(), Qt::Key_Space, Qt::NoModifier, 65, QStringLiteral(" "));
    EXPECT_EQ(searchField().text(), "");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().preview()->popover().isShown(); }));
    press(*QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !list().preview()->popover().isShown(); }));
    EXPECT_TRUE(isShown());
    press(searchField(), Qt::Key_Escape);
    EXPECT_FALSE(isShown());
}

TEST_F(PasteListWindowTest, ADigitPastesItsRowIntoTheWindowTheUserWasIn)
{
    addThreeTexts();
    shown();
    pressDigit(view(), 2);
    EXPECT_FALSE(isShown());
    EXPECT_FALSE(list().isVisible());
    ASSERT_TRUE(waitForKeystroke());
    EXPECT_EQ(lastWrittenText(), "beta two");
    EXPECT_TRUE(lastWriteIsTransient()) << "a pasted copy is not recorded again";
    EXPECT_EQ(workspace.activationRequests(), QList<WindowID>{ editorWindow });
    EXPECT_EQ(poster.posted(), std::vector{ ctrlV });
    EXPECT_TRUE(workspace.isActiveWindow(editorWindow));
}

TEST_F(PasteListWindowTest, KeysOfRowsThatDoNotExistOrOfAnEmptyListDoNothing)
{
    addHistory(QStringLiteral("one"), 1);
    addHistory(QStringLiteral("two"), 2);
    shown();
    pressDigit(view(), 3, Qt::ControlModifier);
    pressDigit(view(), 3);
    EXPECT_TRUE(isShown());
    EXPECT_TRUE(pasteboard.writes().isEmpty());

    SharedValueStore::shared().set(pasteListQueryKey, QStringLiteral("nothing matches"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rowTexts().isEmpty(); }));
    press(view(), Qt::Key_Return, Qt::NoModifier, 36);
    EXPECT_TRUE(isShown());
    EXPECT_TRUE(pasteboard.writes().isEmpty());
    EXPECT_TRUE(poster.posted().empty());
}

TEST_F(PasteListWindowTest, TheArrowsJKAndCtrlNPMoveTheSelectionWithinTheList)
{
    addThreeTexts();
    shown();
    press(view(), Qt::Key_Up, Qt::NoModifier, 111);
    EXPECT_EQ(selectedRow(), 0);
    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    press(view(), Qt::Key_J, Qt::NoModifier, 44);
    EXPECT_EQ(selectedRow(), 2);
    press(view(), Qt::Key_N, Qt::ControlModifier, 57);
    EXPECT_EQ(selectedRow(), 2) << "the last row stays selected";
    press(view(), Qt::Key_K, Qt::NoModifier, 45);
    press(view(), Qt::Key_P, Qt::ControlModifier, 33);
    EXPECT_EQ(selectedRow(), 0);
    press(view(), Qt::Key_J, Qt::ShiftModifier, 44);
    EXPECT_EQ(selectedRow(), 0);

    view().clearSelection();
    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    EXPECT_EQ(selectedRow(), 0);

    press(view(), Qt::Key_F, Qt::ShiftModifier, 41);
    EXPECT_FALSE(searchField().hasFocus());
    press(view(), Qt::Key_F, Qt::NoModifier, 41);
    EXPECT_TRUE(searchField().hasFocus());
    // In the field, Down moves the list; Up on the first row is left to the field.
    press(searchField(), Qt::Key_Down);
    EXPECT_EQ(selectedRow(), 1);
    press(searchField(), Qt::Key_Up);
    press(searchField(), Qt::Key_Up);
    EXPECT_EQ(selectedRow(), 0);
    press(searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitForKeystroke());
    EXPECT_EQ(lastWrittenText(), "gamma three");
}

TEST_F(PasteListWindowTest, ReturnPastesAndItsModifiersChooseHowOrReveal)
{
    const History image = addHistory(QString(), 1, ContentType::Image, { { png, QByteArray("not really a png") } });
    shown();
    press(view(), Qt::Key_Return, Qt::ShiftModifier, 36);
    EXPECT_FALSE(isShown()) << "the panel closes all the same";
    EXPECT_TRUE(poster.posted().empty()) << "an image has no plain text to paste";

    shown();
    press(view(), Qt::Key_Return, Qt::NoModifier, 36);
    ASSERT_TRUE(waitForKeystroke());
    ASSERT_FALSE(pasteboard.writes().isEmpty());
    EXPECT_TRUE(pasteboard.writes().last().first().hasType(png));

    shown();
    const int writes = int(pasteboard.writes().size());
    press(view(), Qt::Key_Return, Qt::ControlModifier, 36);
    EXPECT_FALSE(isShown());
    EXPECT_EQ(ownLinks, QList<QUrl>{ QUrl(QStringLiteral("quorvane://history/") + UUIDText::uppercase(image.id)) });
    EXPECT_EQ(pasteboard.writes().size(), writes) << "revealing writes nothing";
}

TEST_F(PasteListWindowTest, AClickPastesAsItsModifiersSay)
{
    addHistory(QStringLiteral("clicked"), 1, ContentType::RTF, { { text, "clicked" }, { rtf, "{\\rtf1 clicked}" } });
    const std::pair<Qt::KeyboardModifiers, const char*> clicks[] = {
        { Qt::NoModifier, "paste" },
        { Qt::ShiftModifier, "plain text" },
        { Qt::AltModifier, "plain text" },
        { Qt::ControlModifier | Qt::ShiftModifier, "plain text" },
        { Qt::ControlModifier | Qt::AltModifier, "plain text" },
        { Qt::ControlModifier, "reveal" },
    };
    for (const auto& [modifiers, expected] : clicks) {
        shown();
        ownLinks.clear();
        const qsizetype writes = pasteboard.writes().size();
        list().pasting()->didClickRow(0, modifiers);
        finishBackgroundWork();
        const QString done = !ownLinks.isEmpty()              ? QStringLiteral("reveal")
            : pasteboard.writes().size() == writes            ? QStringLiteral("nothing")
            : pasteboard.writes().last().first().hasType(rtf) ? QStringLiteral("paste")
                                                              : QStringLiteral("plain text");
        EXPECT_EQ(done, expected) << int(modifiers);
        EXPECT_FALSE(isShown());
    }
}

TEST_F(PasteListWindowTest, ARefreshWhileTheListIsOpenKeepsTheSelectedRecordSelected)
{
    addThreeTexts();
    shown();
    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    ASSERT_EQ(view().currentIndex().data().toString(), "beta two");

    addHistory(QStringLiteral("copied meanwhile"), 10);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rowTexts().size() == 4; }));
    EXPECT_EQ(rowTexts().first(), "copied meanwhile");
    EXPECT_EQ(view().currentIndex().data().toString(), "beta two");
    press(view(), Qt::Key_Return, Qt::NoModifier, 36);
    ASSERT_TRUE(waitForKeystroke());
    EXPECT_EQ(lastWrittenText(), "beta two");
}

// Hidden, the list follows what is recorded: an opening shows every copy made before it at once, without a read.
TEST_F(PasteListWindowTest, AnOpeningShowsAtOnceTheCopiesRecordedWhileTheListWasHidden)
{
    addThreeTexts();
    addSnippet(QStringLiteral("snippet"), QStringLiteral("from a snippet"), 0);
    shown();
    const auto reopenAfterTheReads = [&] {
        EXPECT_TRUE(TestSupport::waitUntil([&] { return list().holdsEveryWrite(); }));
        activateEditor();
        list().showPanel();
        EXPECT_FALSE(list().isReading()) << "nothing is read at the opening";
    };

    list().toggle();
    addHistory(QStringLiteral("copied while hidden"), 10);
    addHistory(QStringLiteral("copied after it"), 11);
    reopenAfterTheReads();
    EXPECT_EQ(rowTexts(),
        QStringList(
            { "copied after it", "copied while hidden", "gamma three", "beta two", "alpha one", "from a snippet" }));
    EXPECT_EQ(selectedRow(), 0);

    // Deleted, pasted again (copied now) and edited while hidden.
    list().toggle();
    const History gone = *list().model()->itemAt(1)->history;
    deleteHistoriesIgnoringErrors(*db, { gone }, *assets, FaviconFiles::shared());
    db->write([&](Database& d) {
        d.execute(QStringLiteral("UPDATE histories SET copiedAt = ? WHERE title = 'alpha one'"),
            { SqlValue(at(20).toSecsSinceEpoch()) });
    });
    reopenAfterTheReads();
    EXPECT_EQ(rowTexts(), QStringList({ "alpha one", "copied after it", "gamma three", "beta two", "from a snippet" }));

    // A search shown when the list hid is gone at the next opening, which shows the newest rows again.
    press(view(), Qt::Key_F, Qt::NoModifier, 41);
    SharedValueStore::shared().set(pasteListQueryKey, QStringLiteral("beta"));
    waitForRows();
    ASSERT_EQ(rowTexts(), QStringList({ "beta two" }));
    list().toggle();
    addHistory(QStringLiteral("copied last"), 30);
    reopenAfterTheReads();
    EXPECT_EQ(rowTexts().first(), "copied last");
    EXPECT_EQ(rowTexts().size(), 6);
}

// A copy recorded just before the opening is still being read when a key comes: the key waits for it, and acts on
// the rows that hold the copy, in the order the keys came. Keys that do not act on rows do not wait.
TEST_F(PasteListWindowTest, KeysAndClicksThatComeWhileTheNewestCopyIsReadWaitForIt)
{
    addThreeTexts();
    shown();
    int copies = 0;
    for (const RowInput& c : rowInputs()) {
        SCOPED_TRACE(c.name);
        list().toggle();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list().holdsEveryWrite(); }));
        activateEditor();
        poster.clear();
        const qsizetype writes = pasteboard.writes().size();
        const QStringList before = rowTexts();
        // Recorded with no turn of the event loop before the keys: its read cannot have come.
        const QString copied = QStringLiteral("copy %1").arg(++copies);
        addHistory(copied, 100'000'000 + copies);
        list().showPanel();
        ASSERT_EQ(rowTexts(), before) << "the new copy is still on its way";
        c.input();
        if (c.pastedRow < 0) {
            EXPECT_FALSE(isShown()) << "closing waits for nothing";
            EXPECT_EQ(pasteboard.writes().size(), writes);
            continue;
        }
        EXPECT_TRUE(isShown()) << "the key waits";
        EXPECT_EQ(pasteboard.writes().size(), writes);
        ASSERT_TRUE(waitForKeystroke());
        EXPECT_EQ(lastWrittenText(), c.pastedRow == 0 ? copied : before.first());
    }
}

// The user copies and opens the list before the recorder's next tick, and the copy's owner is slow to answer: the
// opening takes the copy at once, keys and clicks that act on rows wait until it is recorded and read, and then act
// on the rows that start with it; the first row, still selected, moves to it.
TEST_F(PasteListWindowTest, KeysAndClicksThatComeBeforeTheCopyJustMadeIsRecordedWaitForIt)
{
    addThreeTexts();
    const auto recorder = startRecorder();
    shown();
    int copies = 0;
    for (const RowInput& c : rowInputs()) {
        SCOPED_TRACE(c.name);
        hideOnceEverythingIsRecorded(*recorder);
        activateEditor();
        poster.clear();
        const qsizetype writes = pasteboard.writes().size();
        const QStringList before = rowTexts();
        const QString copied = QStringLiteral("copied just before %1").arg(++copies);
        pasteboard.holdReads();
        pasteboard.setContent({ PasteboardItemFixtures::item({ { text, copied.toUtf8() } }) });
        list().showPanel();
        EXPECT_TRUE(recorder->isCapturing()) << "the copy is taken at the opening, not at the next tick";
        EXPECT_EQ(selectedRow(), 0);
        c.input();
        if (c.pastedRow < 0) {
            EXPECT_FALSE(isShown()) << "closing waits for nothing";
            pasteboard.releaseReads();
            continue;
        }
        EXPECT_TRUE(isShown()) << "the input waits";
        EXPECT_EQ(pasteboard.writes().size(), writes);
        pasteboard.releaseReads();
        ASSERT_TRUE(waitForKeystroke());
        EXPECT_EQ(lastWrittenText(), c.pastedRow == 0 ? copied : before.first());
    }
}

// Seen by the list at its opening, a copy the recorder leaves out (an ignored program's) holds nothing up.
TEST_F(PasteListWindowTest, ACopyTheRecorderLeavesOutHoldsNoKeyUp)
{
    addThreeTexts();
    const auto recorder = startRecorder();
    shown();
    hideOnceEverythingIsRecorded(*recorder);
    activateEditor();
    poster.clear();
    pasteboard.holdReads();
    pasteboard.setContent({ PasteboardItemFixtures::item(
        { { text, QByteArrayLiteral("a secret") }, { QString(PasteboardType::concealed), QByteArray() } }) });
    list().showPanel();
    press(view(), Qt::Key_Return, Qt::NoModifier, 36);
    EXPECT_TRUE(isShown());
    pasteboard.releaseReads();
    ASSERT_TRUE(waitForKeystroke());
    EXPECT_EQ(lastWrittenText(), "gamma three");
}

TEST_F(PasteListWindowTest, AnotherFilterOrSearchStartsAtTheTopWhileANewSortOrderKeepsTheRow)
{
    addThreeTexts();
    addSnippet(QStringLiteral("snippet"), QStringLiteral("from a snippet"), 0);
    shown();
    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    list().changeFilterType(PasteListFilterType::Snippets);
    waitForRows();
    EXPECT_EQ(rowTexts(), QStringList({ "from a snippet" }));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(panel().filterButton()->accessibleDescription(), "Snippets");
    list().switchFilterType();
    waitForRows();
    EXPECT_EQ(rowTexts().size(), 4);

    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    list().updateSortOrder(HistorySortOrder::DateCreated);
    waitForRows();
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(SharedValueStore::shared().get(historiesSortOrderKey), HistorySortOrder::DateCreated);
}

TEST_F(PasteListWindowTest, TheFilterMenuChecksTheCurrentFilterAndSortOrder)
{
    shown();
    const auto checked = [&] {
        QStringList titles;
        for (const QAction* item : list().filterMenu()->actions()) {
            if (item->isChecked()) {
                titles.append(item->text());
            }
        }
        return titles;
    };
    EXPECT_EQ(checked(), QStringList({ "All", "Date Copied" }));
    SharedValueStore::shared().set(selectedPasteListFilterTypeKey, PasteListFilterType::History);
    SharedValueStore::shared().set(historiesSortOrderKey, HistorySortOrder::DateCreated);
    EXPECT_EQ(checked(), QStringList({ "History", "Date Created" }));
    list().filterMenu()->actions().at(2)->trigger();
    EXPECT_EQ(SharedValueStore::shared().get(selectedPasteListFilterTypeKey), PasteListFilterType::Snippets);
}

TEST_F(PasteListWindowTest, ASnippetPastesItsRichTextAndIsMarkedUsedOnlyWhenWritten)
{
    const Snippet rich = addSnippet(QStringLiteral("rich"), QStringLiteral("bold words"), 1,
        SnippetContentType::RichText, QByteArray("{\\rtf1 {\\b bold} words}"));
    shown();
    pressDigit(view(), 1);
    ASSERT_FALSE(pasteboard.writes().isEmpty());
    const PasteboardItemData written = pasteboard.writes().last().first();
    EXPECT_TRUE(written.hasType(rtf));
    EXPECT_EQ(written.string(text), "bold words");
    ASSERT_TRUE(waitForKeystroke());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return usageOf(rich) == 1; }));

    pasteboard.setFailWrites(true);
    poster.clear();
    shown();
    pressDigit(view(), 1);
    TestSupport::spin(100ms);
    EXPECT_TRUE(poster.posted().empty()) << "no keystroke after a failed write";
    EXPECT_EQ(usageOf(rich), 1);
}

// Marking a pasted snippet used writes its row, which the interface thread never does: the database's writer does,
// after writes queued before it (a long copy being stored). Snippets are listed by their last use, so an opening
// that comes before that write has been written waits for the order it gives.
TEST_F(PasteListWindowTest, APastedSnippetIsMarkedUsedOnTheWritersThreadAndIsFirstAtTheNextOpening)
{
    const Snippet older = addSnippet(QStringLiteral("older"), QStringLiteral("older words"), 1);
    addSnippet(QStringLiteral("newer"), QStringLiteral("newer words"), 2);
    shown();
    ASSERT_EQ(rowTexts(), QStringList({ "newer words", "older words" }));
    std::mutex lock;
    QList<QThread*> writers;
    Statement::setRunObserver([&](const QString& sql, const Statement::Run&) {
        if (sql.startsWith(QLatin1String("UPDATE")) && sql.contains(QLatin1String("\"snippets\""))) {
            const std::lock_guard locked(lock);
            writers.append(QThread::currentThread());
        }
    });
    const auto stopObserving = qScopeGuard([] { Statement::setRunObserver({}); });
    // The writer is busy, as with a long copy being stored; the interface goes on meanwhile.
    std::promise<void> finishBusyWrite;
    db->asyncWrite([finished = finishBusyWrite.get_future().share()](Database&) { finished.wait_for(10s); });

    pressDigit(view(), 2);
    ASSERT_TRUE(waitForKeystroke());
    EXPECT_EQ(lastWrittenText(), "older words");
    poster.clear();
    activateEditor();
    list().showPanel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panel().isActiveWindow(); }));
    workspace.setActiveWindow(static_cast<WindowID>(panel().winId()));
    // The first row is the one the write makes first.
    pressDigit(view(), 1);
    finishBusyWrite.set_value();

    ASSERT_TRUE(waitForKeystroke());
    EXPECT_EQ(lastWrittenText(), "older words");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return usageOf(older) == 2; }));
    shown();
    EXPECT_EQ(rowTexts(), QStringList({ "older words", "newer words" }));
    const std::lock_guard locked(lock);
    EXPECT_EQ(writers.size(), 2);
    EXPECT_FALSE(writers.contains(QThread::currentThread()));
}

TEST_F(PasteListWindowTest, WithoutKeyboardAccessTheUserIsToldInsteadOfAKeystroke)
{
    addThreeTexts();
    probe.setTrusted(false);
    permission->recheck();
    shown();
    pressDigit(view(), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !keyboardAccessWindows.isEmpty(); }));
    EXPECT_EQ(lastWrittenText(), "gamma three");
    EXPECT_TRUE(poster.posted().empty());
    EXPECT_EQ(keyboardAccessWindows, QList{ AccessibilitySource::PasteList });
}

TEST_F(PasteListWindowTest, AnotherWindowTakingTheFocusHidesTheList)
{
    addThreeTexts();
    shown();
    QWidget other;
    other.show();
    other.activateWindow();
    // The window manager reports it active.
    workspace.setActiveWindow(static_cast<WindowID>(other.winId()));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !isShown(); }));
    EXPECT_FALSE(list().isVisible());
    EXPECT_TRUE(workspace.activationRequests().isEmpty()) << "the keyboard stays where the user put it";
}

// Rows that fit show no scroll bar; more rows than fit bring it, and the rows keep their width either way (their
// line breaks and thumbnails depend on it).
TEST_F(PasteListWindowTest, TheScrollBarShowsOnlyWhenTheRowsDoNotFitAndTheRowsKeepTheirWidth)
{
    addHistory(QStringLiteral("the only row"), 1);
    shown();
    const QScrollBar& bar = *view().verticalScrollBar();
    ASSERT_EQ(rowTexts().size(), 1);
    EXPECT_FALSE(bar.isVisible());
    const int rowWidth = view().viewport()->width();
    const int contentWidth = list().model()->contentWidth();

    for (int copy = 2; copy <= 40; ++copy) {
        addHistory(QStringLiteral("row %1").arg(copy), copy);
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rowTexts().size() == 40; }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return bar.isVisible(); }));
    EXPECT_EQ(view().viewport()->width(), rowWidth);
    EXPECT_EQ(list().model()->contentWidth(), contentWidth);
}

TEST(PasteListPlacement, NearThePointerTheWholePanelStaysOnItsScreen)
{
    const QSize size(400, 500);
    const QRect screen(0, 0, 1280, 1024);
    EXPECT_EQ(PasteListWindowController::originNearPointer(size, QPoint(640, 400), screen), QPoint(440, 330));
    EXPECT_EQ(PasteListWindowController::originNearPointer(size, QPoint(500, 30), screen), QPoint(300, 0));
    EXPECT_EQ(PasteListWindowController::originNearPointer(size, QPoint(1270, 1000), screen), QPoint(880, 524));
    EXPECT_EQ(PasteListWindowController::originNearPointer(size, QPoint(2000, 400), QRect(1280, 0, 1920, 1080)),
        QPoint(1800, 330));
}

TEST(PasteListPlacement, AtTheLastPlaceThePanelStaysOnAScreen)
{
    using ScreenArea = PasteListWindowController::ScreenArea;
    const QSize size(400, 500);
    // Two screens side by side, each with a panel of the desktop along its top.
    const QList<ScreenArea> screens{ { QRect(0, 0, 1280, 1024), QRect(0, 30, 1280, 994) },
        { QRect(1280, 0, 1920, 1080), QRect(1280, 30, 1920, 1050) } };
    const struct {
        const char* name;
        QPoint last;
        std::optional<QPoint> origin;
    } cases[] = {
        { "on the first screen", QPoint(100, 200), QPoint(100, 200) },
        { "across both, its middle on the second", QPoint(1100, 100), QPoint(1100, 100) },
        { "half off the bottom, its middle on the screen", QPoint(700, 600), QPoint(700, 600) },
        { "mostly off the right edge", QPoint(3100, 300), QPoint(2800, 300) },
        { "mostly above the top", QPoint(200, -400), QPoint(200, 30) },
        { "off every screen: its screen is gone", QPoint(5000, 200), std::nullopt },
        { "below every screen", QPoint(100, 1200), std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PasteListWindowController::originAtLastPlace(size, c.last, screens), c.origin) << c.name;
    }
}

TEST_F(PasteListWindowTest, AtLastPositionThePanelOpensWhereItWasLeftAlsoAfterARestart)
{
    shown();
    const QRect available = panel().screen()->availableGeometry();
    const QPoint moved = available.topLeft() + QPoint(7, 3);
    panel().move(moved);
    list().toggle();
    list().toggle();
    EXPECT_EQ(panel().pos(), moved);
    list().toggle();

    // The program quits and starts again: its settings are read from the file anew.
    const auto restart = [&] {
        controller.reset();
        SharedValueStore::shared().reset();
        shown();
    };
    restart();
    EXPECT_EQ(panel().pos(), moved);

    // The screen it was on is gone: it opens on the screen there is, not off it.
    list().toggle();
    SharedValueStore::shared().set(pasteListOriginKey, std::optional<QString>(QStringLiteral("20000 20000")));
    restart();
    EXPECT_TRUE(available.contains(panel().frameGeometry().center())) << panel().pos().x() << "," << panel().pos().y();

    // Near the pointer, the last place does not count.
    list().toggle();
    SharedValueStore::shared().set(pasteListPositionKey, PasteListPosition::MouseCursor);
    QCursor::setPos(available.center());
    list().toggle();
    EXPECT_EQ(
        panel().pos(), PasteListWindowController::originNearPointer(panel().size(), available.center(), available));
}

TEST_F(PasteListWindowTest, HoveringSelectsOnlyOnceThePointerMovesAndNotWhileAPreviewOpens)
{
    addThreeTexts();
    QCursor::setPos(QPoint(5, 5));
    shown();
    const QPoint third = view().visualRect(list().model()->index(2)).center();
    const auto hover = [&] {
        QMouseEvent move(QEvent::MouseMove, third, view().viewport()->mapToGlobal(third), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(view().viewport(), &move);
    };
    hover();
    EXPECT_EQ(selectedRow(), 0) << "a panel opening under a resting pointer keeps its first row";

    QCursor::setPos(QPoint(50, 50));
    list().actions()->quickLook();
    hover();
    EXPECT_EQ(selectedRow(), 0) << "not while a preview opens";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !list().state().previewPopoverIsAnimating; }, 3s));
    hover();
    EXPECT_EQ(selectedRow(), 2);
}
