/*
 * Tests FrontApplicationPaster over fakes: a probe behind PermissionHelper, a key poster behind
 * KeyboardSimulator, a workspace, a hot-key grabber behind AppHotKeys, and a pasteboard. Each test
 * calls paste with a write-back and a completion, then checks the order of write and keystroke,
 * which press went out, which activations were requested and which outcome came back. A paste that
 * waits for its window is moved on by changing the fake's active window and turning the event loop
 * through TestSupport. A parameterised suite checks that every keystroke path lets go of the paste
 * stack's Ctrl+V grab around the post and then takes it back, and the last tests cover waiting for
 * an untaken copy and the snippet write-backs.
 */
#include "Actions/FrontApplicationPaster.h"

#include "Database/DatabaseQueue.h"
#include "Database/Migrator.h"
#include "Extensions/PasteboardType.h"
#include "MessageCapture.h"
#include "PasteboardItemFixtures.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "PasteboardMonitor/UntakenCopies.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"
#include "Store/Schema/StoreSchema.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace {

// One keysym serves both the expected presses and the grabbed key, so the posted list and the grab
// list are compared against the same value.
constexpr quint32 keysymV = 0x76;
// editor is the target passed to paste; panel is made the active window first, so that the target
// is not yet active.
constexpr WindowID editor = 0x2a00007;
constexpr WindowID panel = 0x3c00003;

// Ctrl+V and Ctrl+Shift+V share keysymV, so the tests tell them apart only by their modifiers.
const FakeKeyEventPoster::Press ctrlV{ keysymV, Qt::ControlModifier };
const FakeKeyEventPoster::Press ctrlShiftV{ keysymV, Qt::ControlModifier | Qt::ShiftModifier };
const FakeKeyEventPoster::Press shiftInsert{ 0xff63, Qt::ShiftModifier };
// The stack registers Ctrl+V with Modifiers::command, and the tests expect it to reach the grabber
// as this key with Control; isGrabbed searches for it and refuse() blocks it.
const FakeHotKeyGrabber::Key ctrlVKey{ keysymV, Qt::ControlModifier };
// Most pastes pass this source; only the keyboard-access test passes MainWindow, so the recorded
// source shows which one reached the callback.
constexpr AccessibilitySource pastingPanel = AccessibilitySource::PasteList;

// These are set as the frontmost application. The terminal leads to Ctrl+Shift+V and xterm to
// Shift+Insert, as the tests below check.
const RunningApplication terminal{ QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), QString(), 0 };
const RunningApplication xterm{ QStringLiteral("debian-xterm"), QStringLiteral("XTerm"), QString(), 0 };

// Members are initialised in declaration order, not in the order of the initialiser list. m_paster
// is declared after every member it takes, so it is built last. m_hotKeys is declared after
// m_grabber, which its in-class initialiser uses.
class PasterTest : public ::testing::Test {
protected:
    // The paster's last argument is the callback for missing keyboard access. It records the
    // source it was given, so a test can check which window's wording was asked for.
    PasterTest()
        : m_permission(m_probe)
        , m_keyboard(m_poster, m_workspace)
        , m_paster(m_workspace, m_keyboard, m_hotKeys, m_pasteboard, m_permission,
              [this](AccessibilitySource source) { m_keyboardAccessWindows.append(source); })
    {
    }

    // A write-back that records that it ran and whether the keystroke had been posted by then.
    FrontApplicationPaster::WriteBack writing(bool succeeds = true)
    {
        // The poster is read while the write runs, so m_postedBeforeWrite is true only if a
        // keystroke went out before the item was written.
        return [this, succeeds] {
            ++m_writes;
            m_postedBeforeWrite = !m_poster.posted().empty();
            return succeeds;
        };
    }

    // The outcomes are kept in arrival order, so a replaced paste's Superseded shows ahead of its
    // replacement's own outcome.
    FrontApplicationPaster::Completion recording()
    {
        return [this](PasteOutcome outcome) { m_outcomes.append(outcome); };
    }

    FakeAccessibilityProbe m_probe;
    PermissionHelper m_permission;
    FakeKeyEventPoster m_poster;
    FakeWorkspace m_workspace;
    KeyboardSimulator m_keyboard;
    FakeHotKeyGrabber m_grabber;
    AppHotKeys m_hotKeys{ m_grabber };
    FakePasteboard m_pasteboard;
    QList<AccessibilitySource> m_keyboardAccessWindows;
    FrontApplicationPaster m_paster;
    int m_writes = 0;
    bool m_postedBeforeWrite = false;
    QList<PasteOutcome> m_outcomes;
};

} // namespace

// With no target there is no activation and no waiting: the write, the Ctrl+V and the Pasted
// outcome all happen before paste returns, so the checks follow without turning the event loop.
TEST_F(PasterTest, WithoutATargetTheKeystrokeFollowsTheWriteAtOnce)
{
    m_paster.paste(pastingPanel, std::nullopt, writing(), recording());
    EXPECT_EQ(m_writes, 1);
    EXPECT_FALSE(m_postedBeforeWrite);
    EXPECT_EQ(m_poster.posted(), std::vector{ ctrlV });
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::Pasted });
    EXPECT_TRUE(m_workspace.activationRequests().isEmpty());
}

// A write-back that returns false ends the paste with NothingWritten at once. This happens even
// though the target is not active, so no activation is requested and the keyboard-access callback
// does not run.
TEST_F(PasterTest, NothingWrittenMeansNoKeystroke)
{
    m_workspace.setActiveWindow(panel);
    m_paster.paste(pastingPanel, editor, writing(false), recording());
    EXPECT_TRUE(m_poster.posted().empty());
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::NothingWritten });
    EXPECT_TRUE(m_workspace.activationRequests().isEmpty());
    EXPECT_TRUE(m_keyboardAccessWindows.isEmpty());
}

// recheck makes the helper take up the probe's refusal. The write still runs, so the item stays
// available, but no key is posted and the callback gets MainWindow.
TEST_F(PasterTest, WithoutKeyboardAccessTheUserIsShownWhyInsteadOfAKeystroke)
{
    m_probe.setTrusted(false);
    m_permission.recheck();
    m_paster.paste(AccessibilitySource::MainWindow, editor, writing(), recording());
    EXPECT_EQ(m_writes, 1); // the item is on the clipboard, to be pasted by hand
    EXPECT_TRUE(m_poster.posted().empty());
    // Worded for the window that pasted.
    EXPECT_EQ(m_keyboardAccessWindows, QList{ AccessibilitySource::MainWindow });
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::NoKeyboardAccess });
}

// With setActivatesOnRequest(false) the activation request does not switch the fake's window, so
// the paste waits: 50 ms of event loop bring no press and no outcome. Only making editor active
// lets it finish, on a later turn, which is why waitUntil is used.
TEST_F(PasterTest, TheKeystrokeWaitsUntilTheWindowManagerReportsTheTargetActive)
{
    m_workspace.setActiveWindow(panel);
    m_workspace.setActivatesOnRequest(false);
    m_paster.paste(pastingPanel, editor, writing(), recording());
    EXPECT_EQ(m_workspace.activationRequests(), QList<WindowID>{ editor });
    EXPECT_TRUE(m_paster.isWaiting());
    TestSupport::spin(50ms);
    EXPECT_TRUE(m_poster.posted().empty());
    EXPECT_TRUE(m_outcomes.isEmpty());

    m_workspace.setActiveWindow(editor);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_outcomes.isEmpty(); }));
    EXPECT_EQ(m_poster.posted(), std::vector{ ctrlV });
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::Pasted });
}

// The target is already active, so the paste asks for no activation and finishes before it
// returns.
TEST_F(PasterTest, AnActiveTargetIsNotActivatedAgain)
{
    m_workspace.setActiveWindow(editor);
    m_paster.paste(pastingPanel, editor, writing(), recording());
    EXPECT_TRUE(m_workspace.activationRequests().isEmpty());
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::Pasted });
}

// The target never becomes active: after 100 ms nothing has been posted, yet the paste still ends
// with Ctrl+V into the active window within waitUntil's limit. When the target's window is gone,
// the second paste posts at once without waiting, so the count is two right after paste returns.
TEST_F(PasterTest, ATargetThatNeverComesOrIsGoneGetsThePasteInTheActiveWindow)
{
    m_workspace.setActiveWindow(panel);
    m_workspace.setActivatesOnRequest(false);
    m_paster.paste(pastingPanel, editor, writing(), recording());
    TestSupport::spin(100ms);
    EXPECT_TRUE(m_poster.posted().empty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_outcomes.isEmpty(); }));
    EXPECT_EQ(m_poster.posted(), std::vector{ ctrlV });

    m_workspace.setWindowGone(editor);
    m_paster.paste(pastingPanel, editor, writing(), recording());
    EXPECT_EQ(m_poster.posted().size(), 2u);
    EXPECT_EQ(m_outcomes, (QList{ PasteOutcome::Pasted, PasteOutcome::Pasted }));
}

// A frontmost terminal makes paste post Ctrl+Shift+V, and preparePaste reports the same key.
// sendPasteKeystroke posts exactly the key it is given, and forwardCtrlV still posts plain Ctrl+V.
// That gives three presses in that order.
TEST_F(PasterTest, ATerminalGetsCtrlShiftVButAStackHandingOnCtrlVGivesItCtrlV)
{
    m_workspace.setFrontmostApplication(terminal);
    m_paster.paste(pastingPanel, std::nullopt, writing(), recording());
    EXPECT_EQ(m_paster.preparePaste(), PasteKeystroke::ControlShiftV);
    EXPECT_TRUE(m_paster.sendPasteKeystroke(PasteKeystroke::ControlShiftV));
    // The user pressed Ctrl+V itself in the terminal, where it is a key of its own.
    EXPECT_TRUE(m_paster.forwardCtrlV());
    EXPECT_EQ(m_poster.posted(), (std::vector{ ctrlShiftV, ctrlShiftV, ctrlV }));
}

// XTerm pastes only PRIMARY from the keyboard: the item must be there before its Shift+Insert, and without
// PRIMARY no key goes out (it would paste the user's last selection), while the item stays on the clipboard.
TEST_F(PasterTest, XTermGetsShiftInsertOnlyWithTheWrittenItemOnPrimary)
{
    // writeItem captures item by value, so both pastes write the same item and the final clipboard
    // can be compared with it.
    PasteboardItemData item;
    item.setString(QString(PasteboardType::string), QStringLiteral("pasted"));
    const auto writeItem = [this, item] { return m_pasteboard.writeItems({ item }); };
    QList<QList<PasteboardItemData>> primaryAtKeystroke;
    // The hook snapshots PRIMARY at each press. The single snapshot equal to the item shows that
    // the item was on PRIMARY when Shift+Insert went out.
    m_poster.setOnPost(
        [&](const FakeKeyEventPoster::Press&) { primaryAtKeystroke.append(m_pasteboard.primarySelection()); });
    m_workspace.setFrontmostApplication(xterm);

    m_paster.paste(pastingPanel, std::nullopt, writeItem, recording());
    EXPECT_EQ(m_poster.posted(), std::vector{ shiftInsert });
    EXPECT_EQ(primaryAtKeystroke, QList<QList<PasteboardItemData>>{ { item } });

    // With PRIMARY refused, the second paste posts nothing, so the count stays at one, and it ends
    // NotPastable; preparePaste then reports no key, and the clipboard still holds the item.
    m_pasteboard.setRefusePrimarySelection(true);
    m_paster.paste(pastingPanel, std::nullopt, writeItem, recording());
    EXPECT_EQ(m_poster.posted().size(), 1u);
    EXPECT_EQ(m_paster.preparePaste(), std::nullopt);
    EXPECT_EQ(m_outcomes, (QList{ PasteOutcome::Pasted, PasteOutcome::NotPastable }));
    EXPECT_EQ(m_pasteboard.items(), QList{ item });
}

namespace {

// name labels each instance both through PrintTo and through the naming lambda of
// INSTANTIATE_TEST_SUITE_P.
struct KeystrokeCase {
    const char* name;
    // Sends one Ctrl+V through the paster, waiting for it as needed.
    std::function<void(FrontApplicationPaster&, FakeWorkspace&)> send;
};

// gtest finds this PrintTo by argument-dependent lookup and uses it to print a failing parameter
// by name rather than as raw bytes.
void PrintTo(const KeystrokeCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

// The registration goes through AppHotKeys to the fake grabber; the ASSERT stops the test in SetUp
// if the grab could not be registered.
class PasterWithStackGrab : public PasterTest {
protected:
    // Ctrl+V grabbed as the open paste stack grabs it; every post records whether the grab was in place.
    void SetUp() override
    {
        m_stackGrab = m_hotKeys.registerHotKey(
            keysymV, AppHotKeys::Modifiers{ AppHotKeys::Modifiers::command }, [this] { ++m_stackPresses; });
        ASSERT_TRUE(m_stackGrab);
        // Each post records whether Ctrl+V was grabbed at that moment; the suite expects false for
        // every press, since a grabbed Ctrl+V would come back to the stack.
        m_poster.setOnPost([this](const FakeKeyEventPoster::Press&) { m_grabbedWhenPosted.push_back(isGrabbed()); });
    }

    // The grabbed list is copied once and then searched for ctrlVKey.
    bool isGrabbed() const
    {
        const std::vector<FakeHotKeyGrabber::Key> grabbed = m_grabber.grabbed();
        return std::find(grabbed.begin(), grabbed.end(), ctrlVKey) != grabbed.end();
    }

    std::optional<HotKeyReference> m_stackGrab;
    int m_stackPresses = 0;
    std::vector<bool> m_grabbedWhenPosted;
};

class PasterKeystrokes : public PasterWithStackGrab, public ::testing::WithParamInterface<KeystrokeCase> { };

} // namespace

// Each path must post exactly one press, with the grab absent during the post and present again
// afterwards. m_stackPresses staying at zero shows that the stack's own handler never saw the
// paster's key. Once the stack unregisters, the next keystroke must not restore the grab, so the
// grabber ends empty.
TEST_P(PasterKeystrokes, GoOutWhileThePasteStacksGrabOfCtrlVIsLetGoAndTheGrabComesBack)
{
    GetParam().send(m_paster, m_workspace);
    ASSERT_EQ(m_poster.posted().size(), 1u);
    EXPECT_EQ(m_grabbedWhenPosted, std::vector{ false });
    EXPECT_TRUE(isGrabbed());
    EXPECT_EQ(m_stackPresses, 0);

    // Unregistered, the grab stays gone after the next keystroke.
    m_hotKeys.unregisterHotKey(*m_stackGrab);
    GetParam().send(m_paster, m_workspace);
    EXPECT_TRUE(m_grabber.grabbed().empty());
}

// Four paths send Ctrl+V: a paste without a target and without a completion, a paste that waited
// for its window, sendPasteKeystroke, and forwardCtrlV. The final lambda names each instance after
// its case.
INSTANTIATE_TEST_SUITE_P(Cases, PasterKeystrokes,
    ::testing::Values(KeystrokeCase{ "PasteIntoTheActiveWindow",
                          [](FrontApplicationPaster& paster, FakeWorkspace&) {
                              paster.paste(pastingPanel, std::nullopt, [] { return true; });
                          } },
        KeystrokeCase{ "PasteThatWaitedForItsWindow",
            [](FrontApplicationPaster& paster, FakeWorkspace& workspace) {
                workspace.setActiveWindow(panel);
                workspace.setActivatesOnRequest(false);
                std::optional<PasteOutcome> outcome;
                // Each case sets its own outcome, which waitUntil below polls, so this case
                // returns only after its Ctrl+V has gone out.
                paster.paste(
                    pastingPanel, editor, [] { return true; }, [&](PasteOutcome done) { outcome = done; });
                workspace.setActiveWindow(editor);
                ASSERT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }));
            } },
        KeystrokeCase{ "TextExpansionsKeystroke",
            [](FrontApplicationPaster& paster, FakeWorkspace&) {
                EXPECT_TRUE(paster.sendPasteKeystroke(PasteKeystroke::ControlV));
            } },
        KeystrokeCase{ "CtrlVHandedOnByAnEmptyStack",
            [](FrontApplicationPaster& paster, FakeWorkspace&) { EXPECT_TRUE(paster.forwardCtrlV()); } }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The fake refuses to take Ctrl+V back after the post. The paste still counts as Pasted, the grab
// stays absent, and exactly one message is logged in the keyboard category.
TEST_F(PasterWithStackGrab, CtrlVTakenByAnotherProgramMeanwhileIsReportedAndThePasteStillCounts)
{
    MessageCapture messages;
    m_grabber.refuse(ctrlVKey);
    m_paster.paste(pastingPanel, std::nullopt, writing(), recording());
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::Pasted });
    EXPECT_FALSE(isGrabbed());
    EXPECT_EQ(messages.inCategory("quorvane.keyboard").size(), 1);
}

// The first paste writes and then waits. The second also writes, so m_writes is two, and it
// reports the first one Superseded at once. The second paste's failed post arrives as
// KeystrokeFailed only on a later turn. The fake records the failed attempt, so the count is one.
// The 400 ms spin shows that neither paste reports anything further.
TEST_F(PasterTest, ALaterPasteReplacesOneStillWaitingAndAFailedKeystrokeIsReported)
{
    m_workspace.setActiveWindow(panel);
    m_workspace.setActivatesOnRequest(false);
    m_paster.paste(pastingPanel, editor, writing(), recording());
    m_workspace.setActivatesOnRequest(true);
    m_poster.setFailing(true);
    m_paster.paste(pastingPanel, editor, writing(), recording());
    EXPECT_EQ(m_writes, 2);
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::Superseded });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_outcomes.size() == 2; }));
    EXPECT_EQ(m_outcomes.back(), PasteOutcome::KeystrokeFailed);
    EXPECT_EQ(m_poster.posted().size(), 1u); // one attempt: the superseded paste sent nothing
    TestSupport::spin(400ms);
    EXPECT_EQ(m_outcomes.size(), 2);
}

// The user copied in another program and pasted from a list before the recorder took the copy (its owner is slow to
// answer): nothing is written until the copy is recorded, and a paste asked for meanwhile replaces the waiting one
// before it wrote anything.
TEST(PasterWithUntakenCopies, APasteWaitsForTheCopyMadeBeforeItAndALaterOneReplacesIt)
{
    FakeAccessibilityProbe probe;
    PermissionHelper permission(probe);
    FakeKeyEventPoster poster;
    FakeWorkspace workspace;
    KeyboardSimulator keyboard(poster, workspace);
    FakeHotKeyGrabber grabber;
    AppHotKeys hotKeys(grabber);
    FakePasteboard pasteboard;
    // The shared-memory database is migrated before the recorder, which writes to it, is built.
    auto database = DatabaseQueue::openSharedMemory(QStringLiteral("pasterUntakenCopies"));
    StoreSchema::migrator().migrate(*database);
    PasteboardMonitor recorder(database, Persistence::shared(), FaviconFiles::shared(), pasteboard, workspace);
    UntakenCopies copies;
    copies.watch(recorder);
    recorder.startPolling();
    // No keyboard-access callback is passed; the last argument gives the paster the UntakenCopies
    // it waits on before writing.
    FrontApplicationPaster paster(workspace, keyboard, hotKeys, pasteboard, permission, {}, &copies);

    // With reads held, the recorder cannot take the copy it is polling, so the copy stays untaken
    // and the paster waits before writing.
    pasteboard.holdReads();
    pasteboard.setContent({ PasteboardItemFixtures::item({ { QString(PasteboardType::string), "copied" } }) });
    QStringList written;
    QList<PasteOutcome> outcomes;
    // writing(name) returns a write-back that records its name before it writes, so the test sees
    // which paste's write actually ran.
    const auto writing = [&](const QString& name) {
        return [&, name] {
            written.append(name);
            return pasteboard.writeItems(
                { PasteboardItemFixtures::item({ { QString(PasteboardType::string), name.toUtf8() } }) });
        };
    };
    const auto recording = [&](PasteOutcome outcome) { outcomes.append(outcome); };
    paster.paste(pastingPanel, std::nullopt, writing(QStringLiteral("first")), recording);
    EXPECT_TRUE(paster.isWaiting());
    paster.paste(pastingPanel, std::nullopt, writing(QStringLiteral("second")), recording);
    EXPECT_EQ(outcomes, QList{ PasteOutcome::Superseded });
    EXPECT_TRUE(written.isEmpty());
    EXPECT_TRUE(poster.posted().empty());

    // Releasing the reads lets the recorder take the copy; only then does the second paste write,
    // post one press and stop waiting, while the first never wrote at all.
    pasteboard.releaseReads();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes.back(), PasteOutcome::Pasted);
    EXPECT_EQ(written, QStringList{ "second" });
    EXPECT_EQ(poster.posted().size(), 1u);
    EXPECT_FALSE(paster.isWaiting());
}

// The rich-text write-back puts one item on the clipboard with the RTF, the plain content and the
// transient type; the plain-text write-back replaces it with an item that has no RTF but the same
// string.
TEST(SnippetWriteBack, ARichTextSnippetPastesItsRtfAndItsPlainText)
{
    FakePasteboard pasteboard;
    Snippet snippet;
    snippet.contentType = SnippetContentType::RichText;
    snippet.content = QStringLiteral("bold words");
    snippet.rtfData = QByteArray("{\\rtf1 {\\b bold} words}");
    ASSERT_TRUE(snippetWriteBack(snippet, pasteboard)());
    const QList<PasteboardItemData> items = pasteboard.items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front().data(PasteboardType::rtf), snippet.rtfData);
    EXPECT_EQ(items.front().string(PasteboardType::string), snippet.content);
    EXPECT_TRUE(items.front().hasType(PasteboardType::transient));

    ASSERT_TRUE(snippetPlainTextWriteBack(snippet, pasteboard)());
    EXPECT_FALSE(pasteboard.items().front().hasType(PasteboardType::rtf));
    EXPECT_EQ(pasteboard.items().front().string(PasteboardType::string), snippet.content);
}
