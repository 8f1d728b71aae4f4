/*
 * Tests text expansion through fakes. Keystrokes go into a fake key monitor, a manual scheduler
 * stands in for time and moves only when a test advances it, a fake pasteboard records every
 * write, and a fake poster records every posted press. The fixture stores four snippets, builds a
 * KeypressMonitor on these parts, waits until it holds them all, starts it and puts the user's
 * clip on the pasteboard. Each test replays steps through run and then reads back what was pasted,
 * erased or restored. The cases cover which typing expands, the timing of erasing, pasting and
 * restoring, the per-editor paste delay, queued expansions and refused clipboards.
 */
#include "Database/Database.h"
#include "Database/DatabaseQueue.h"
#include "Extensions/PasteboardType.h"
#include "KeypressMonitor/EventLoopScheduler.h"
#include "KeypressMonitor/KeypressMonitor.h"
#include "KeypressMonitor/ManualScheduler.h"
#include "KeypressMonitor/SimulatedPaste.h"
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/FakeKeyMonitor.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Store/RecordQueries.h"
#include "Store/StoreTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

#include <variant>

namespace {

using namespace std::chrono_literals;
using Press = FakeKeyEventPoster::Press;

// X keysyms for Latin-1 characters equal their character codes, which is why key() can fall back
// to the character itself.
constexpr quint32 XK_v = 0x76;
constexpr quint32 XK_BackSpace = 0xff08;
constexpr quint32 XK_Tab = 0xff09;

// The presses the poster is expected to record: one back space per abbreviation letter, then the
// paste key. shiftInsert is the paste key expected with XTerm in front.
const Press backSpace{ XK_BackSpace, Qt::NoModifier };
const Press ctrlV{ XK_v, Qt::ControlModifier };
const Press shiftInsert{ 0xff63, Qt::ShiftModifier };
// The RTF bytes of the rich snippet, compared byte for byte with what is pasted.
const QByteArray rtf = QByteArrayLiteral("{\\rtf1\\ansi Hello {\\b bold}}");

// A key that types the character; keys such as Tab type a control character beside their own keysym.
KeyEvent key(QChar character, quint32 keysym = 0)
{
    KeyEvent event;
    // A zero keysym means "use the character's code", so key('a') gets keysym 0x61. Only keys like
    // Tab and back space pass their own.
    event.keysym = keysym != 0 ? keysym : character.unicode();
    event.text = QString(character);
    return event;
}

// Sets one of KeyEvent's bool flags through a pointer to member, so a single helper serves shift,
// caps lock, control, alt, super and back space.
KeyEvent withModifier(KeyEvent event, bool KeyEvent::*modifier)
{
    event.*modifier = true;
    return event;
}

KeyEvent shifted(QChar character)
{
    return withModifier(key(character), &KeyEvent::shift);
}

KeyEvent capsLocked(QChar character)
{
    // Caps lock types the capital, so capsLocked('s') sends 'S' with capsLock set and shift left
    // off.
    return withModifier(key(character.toUpper()), &KeyEvent::capsLock);
}

KeyEvent backSpaceKey()
{
    // Back space carries its keysym, '\b' as its text and the isBackSpace flag.
    return withModifier(key(QLatin1Char('\b'), XK_BackSpace), &KeyEvent::isBackSpace);
}

KeyEvent tabKey()
{
    return key(QLatin1Char('\t'), XK_Tab);
}

PasteboardItemData textItem(const QString& text)
{
    PasteboardItemData item;
    item.setString(QString(PasteboardType::string), text);
    return item;
}

// Adds the transient type with an empty value. The expected contents below wrap every item the
// monitor writes this way, the snippet and the restored clip alike.
PasteboardItemData transient(PasteboardItemData item)
{
    item.setString(QString(PasteboardType::transient), QString());
    return item;
}

// The title copies the content. Abbreviations are stored in capitals while most cases type them in
// lower case.
Snippet snippet(const QString& abbreviation, const QString& content)
{
    Snippet s;
    s.id = QUuid::createUuid();
    s.title = content;
    s.content = content;
    s.abbreviation = abbreviation;
    return s;
}

// One step a person takes at the keyboard: a key, a few keys typed plainly, or a pause.
using Step = std::variant<KeyEvent, QString, std::chrono::milliseconds>;

// The clip the fixture puts on the pasteboard. expandedTexts leaves its writes out, so restores do
// not count as expansions.
const QString userText = QStringLiteral("user clip");

class KeypressMonitorTest : public ::testing::Test {
protected:
    // SIG is the common case, A!B needs a shifted symbol, the twelve-letter one fills the buffer
    // exactly, and RT carries RTF. The monitor's list fills only later, hence the wait before
    // startMonitoring.
    void SetUp() override
    {
        Snippet rich = snippet(QStringLiteral("RT"), QStringLiteral("Hello bold"));
        rich.contentType = SnippetContentType::RichText;
        rich.rtfData = rtf;
        const QList<Snippet> snippets{ snippet(QStringLiteral("SIG"), QStringLiteral("Best regards")),
            snippet(QStringLiteral("A!B"), QStringLiteral("shifted")),
            snippet(QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("twelve")), rich };
        QList<Snippet::Draft> drafts;
        for (const Snippet& s : snippets) {
            drafts.append(Snippet::Draft::from(s));
        }
        database->write([&](Database& db) { insertDrafts(db, drafts); });
        monitor = std::make_unique<KeypressMonitor>(keys, pasteboard, keyboard, paster, scheduler, database);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return monitor->snippets().size() == snippets.size(); }));
        ASSERT_TRUE(monitor->startMonitoring());
        pasteboard.setContent({ textItem(userText) });
    }

    // Replays steps in order. A KeyEvent goes in as is, a string becomes one key() per character,
    // and a duration advances the manual scheduler.
    void run(const QList<Step>& steps)
    {
        for (const Step& step : steps) {
            if (const auto* event = std::get_if<KeyEvent>(&step)) {
                keys.type(*event);
            } else if (const auto* text = std::get_if<QString>(&step)) {
                for (const QChar character : *text) {
                    keys.type(key(character));
                }
            } else {
                scheduler.advance(std::get<std::chrono::milliseconds>(step));
            }
        }
    }

    // The texts of the snippets put on the pasteboard, in order.
    QStringList expandedTexts() const
    {
        QStringList texts;
        for (const QList<PasteboardItemData>& write : pasteboard.writes()) {
            // Only the first item's plain string is read, so a write with no items or no string
            // counts as an empty text.
            const QString text = write.value(0).string(QString(PasteboardType::string)).value_or(QString());
            if (text != userText) {
                texts.append(text);
            }
        }
        return texts;
    }

    FakeKeyMonitor keys;
    FakePasteboard pasteboard;
    FakeKeyEventPoster poster;
    FakeWorkspace workspace;
    KeyboardSimulator keyboard{ poster, workspace };
    SimulatedPaste paster{ keyboard };
    ManualScheduler scheduler;
    std::shared_ptr<DatabaseQueue> database = makeTestDatabase();
    std::unique_ptr<KeypressMonitor> monitor;
};

struct BufferCase {
    const char* name;
    QList<Step> steps;
    QStringList expanded;
};

// Names the parameter in gtest output instead of a byte dump.
void PrintTo(const BufferCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class TypedAbbreviations : public KeypressMonitorTest, public ::testing::WithParamInterface<BufferCase> { };

// The final 10 s lets every pending erase, paste and restore run before the writes are read.
TEST_P(TypedAbbreviations, ExpandOnlyWhenTheyAreAllThatWasTypedSinceTheLastInterruption)
{
    run(GetParam().steps);
    scheduler.advance(10s);
    EXPECT_EQ(expandedTexts(), GetParam().expanded);
}

const QString regards = QStringLiteral("Best regards");
const QString twelveX = QString(12, QLatin1Char('x'));

// "x sig" expands but "xsig" does not. Control, alt, super, Tab and é interrupt, though a control
// chord before the abbreviation does not stop it. Twelve x's fill the buffer, and the next key
// empties it and is itself dropped: after twelve x's, "sig" leaves "ig" and nothing matches, while
// "qsig" drops q and matches. A 30 s pause empties the buffer but 29 999 ms does not. Each key
// restarts the countdown, so 20 s gaps still expand.
INSTANTIATE_TEST_SUITE_P(Cases, TypedAbbreviations,
    ::testing::Values(BufferCase{ "LowerCaseAfterASpace", { QStringLiteral("x sig") }, { regards } },
        BufferCase{ "AfterALetter", { QStringLiteral("xsig") }, {} },
        BufferCase{ "ShiftedCapitals", { shifted('S'), shifted('I'), shifted('G') }, { regards } },
        BufferCase{ "ShiftedSymbol", { key('a'), shifted('!'), key('b') }, { QStringLiteral("shifted") } },
        BufferCase{ "CapsLock", { capsLocked('s'), capsLocked('i'), capsLocked('g') }, { regards } },
        BufferCase{ "ControlInterrupts", { QStringLiteral("si"), withModifier(key('g'), &KeyEvent::control) }, {} },
        BufferCase{ "AltInterrupts", { QStringLiteral("si"), withModifier(key('g'), &KeyEvent::alt) }, {} },
        BufferCase{ "SuperInterrupts", { QStringLiteral("si"), withModifier(key('g'), &KeyEvent::super) }, {} },
        BufferCase{ "ControlThenAbbreviation", { withModifier(key('c'), &KeyEvent::control), QStringLiteral("sig") },
            { regards } },
        BufferCase{
            "BackSpaceRemovesTheLast", { QStringLiteral("six"), backSpaceKey(), QStringLiteral("g") }, { regards } },
        BufferCase{ "BackSpaceOnEmpty", { backSpaceKey(), QStringLiteral("sig") }, { regards } },
        BufferCase{ "NonPrintableInterrupts", { QStringLiteral("si"), tabKey(), QStringLiteral("g") }, {} },
        BufferCase{ "NonAsciiInterrupts", { QStringLiteral("si"), key(QChar(0xe9)), QStringLiteral("g") }, {} },
        BufferCase{ "TwelveCharacters", { QStringLiteral("abcdefghijkl") }, { QStringLiteral("twelve") } },
        BufferCase{ "ThirteenthEmptiesAndIsDropped", { twelveX, QStringLiteral("sig") }, {} },
        BufferCase{ "FourteenthStartsAfresh", { twelveX, QStringLiteral("qsig") }, { regards } },
        BufferCase{ "PauseOf30s", { QStringLiteral("si"), 30s, QStringLiteral("g") }, {} },
        BufferCase{ "ShorterPause", { QStringLiteral("si"), 29'999ms, QStringLiteral("g") }, { regards } },
        BufferCase{ "EveryKeyRestartsTheCountdown",
            { QStringLiteral("s"), 20s, QStringLiteral("i"), 20s, QStringLiteral("g") }, { regards } },
        BufferCase{
            "AMatchEmptiesTheBuffer", { QStringLiteral("sig"), 1s, QStringLiteral("sig") }, { regards, regards } }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// "si" typed before stopping and a 'g' handed to handleKeyDown while stopped must both be gone, so
// "g" after restarting expands nothing and posts no key.
TEST_F(KeypressMonitorTest, StoppingEmptiesTheBufferAndStopsHandlingKeys)
{
    run({ QStringLiteral("si") });
    monitor->stopMonitoring();
    EXPECT_FALSE(keys.isRunning());
    monitor->handleKeyDown(key('g'));
    ASSERT_TRUE(monitor->startMonitoring());
    run({ QStringLiteral("g"), 1s });
    EXPECT_EQ(expandedTexts(), QStringList());
    EXPECT_TRUE(poster.posted().empty());
}

// A write to the database after start is enough. The wait covers the monitor picking the new
// snippet up.
TEST_F(KeypressMonitorTest, NewSnippetsAreKnownWithoutARestart)
{
    const Snippet added = snippet(QStringLiteral("NEW"), QStringLiteral("added later"));
    database->write([&](Database& db) { insertDrafts(db, QList<Snippet::Draft>{ Snippet::Draft::from(added) }); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return monitor->snippets().contains(added); }));
    run({ QStringLiteral("new"), 1s });
    EXPECT_EQ(expandedTexts(), QStringList{ QStringLiteral("added later") });
}

// The match only schedules work. At advance(0ms) the snippet is written, three back spaces erase
// "sig" and Ctrl+V pastes. The user's clip returns at 300 ms, not at 299.
TEST_F(KeypressMonitorTest, ErasesPastesAndPutsTheClipboardBack300msLater)
{
    run({ QStringLiteral("sig") });
    EXPECT_EQ(pasteboard.items(), QList{ textItem(userText) }) << "the user's clipboard is read off the main thread";
    EXPECT_FALSE(monitor->isPasteboardRestored());
    EXPECT_TRUE(poster.posted().empty()) << "keys are posted after the key handler returned";

    scheduler.advance(0ms);
    EXPECT_EQ(pasteboard.items(), (QList{ transient(textItem(regards)) }));
    EXPECT_EQ(poster.posted(), (std::vector{ backSpace, backSpace, backSpace, ctrlV }));
    scheduler.advance(299ms);
    EXPECT_EQ(pasteboard.items(), (QList{ transient(textItem(regards)) }));
    scheduler.advance(1ms);
    EXPECT_EQ(pasteboard.items(), (QList{ transient(textItem(userText)) }));
    EXPECT_TRUE(monitor->isPasteboardRestored());
}

// With real time and held reads, typing still returns and nothing is written or posted for 50 ms.
// Releasing the reads lets the whole expansion run. The fixture's monitor is replaced and reset
// before realTime, which it refers to, leaves the stack.
TEST_F(KeypressMonitorTest, AClipboardOwnerSlowToAnswerHoldsUpNeitherTheKeysNorTheMainThread)
{
    EventLoopScheduler realTime;
    monitor = std::make_unique<KeypressMonitor>(keys, pasteboard, keyboard, paster, realTime, database);
    // Four is the number of snippets SetUp stores.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return monitor->snippets().size() == 4; }));
    ASSERT_TRUE(monitor->startMonitoring());
    pasteboard.holdReads();
    run({ QStringLiteral("sig") }); // returns while the owner has not answered
    EXPECT_FALSE(monitor->isPasteboardRestored());
    QTest::qWait(50);
    EXPECT_TRUE(pasteboard.writes().isEmpty());
    EXPECT_TRUE(poster.posted().empty());

    pasteboard.releaseReads();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return monitor->isPasteboardRestored(); }));
    EXPECT_EQ(expandedTexts(), QStringList{ regards });
    EXPECT_EQ(poster.posted(), (std::vector{ backSpace, backSpace, backSpace, ctrlV }));
    EXPECT_EQ(pasteboard.items(), (QList{ transient(textItem(userText)) }));
    monitor.reset();
}

struct DelayCase {
    const char* name;
    // No value means no frontmost application is set at all.
    std::optional<QString> frontApplication;
    bool delayed;
};

void PrintTo(const DelayCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class PasteDelay : public KeypressMonitorTest, public ::testing::WithParamInterface<DelayCase> { };

// Delayed editors get Ctrl+V 200 ms after the erasing, others with it. The restore follows 300 ms
// after the paste either way.
TEST_P(PasteDelay, TheEditorThatNeedsItGetsThePaste200msAfterTheErasing)
{
    if (GetParam().frontApplication) {
        workspace.setFrontmostApplication(RunningApplication{ *GetParam().frontApplication, {}, {}, 0 });
    }
    run({ QStringLiteral("sig"), 0ms });
    const std::vector erased{ backSpace, backSpace, backSpace };
    const std::vector pasted{ backSpace, backSpace, backSpace, ctrlV };
    EXPECT_EQ(poster.posted(), GetParam().delayed ? erased : pasted);
    scheduler.advance(199ms);
    EXPECT_EQ(poster.posted(), GetParam().delayed ? erased : pasted);
    scheduler.advance(1ms);
    EXPECT_EQ(poster.posted(), pasted);
    const std::chrono::milliseconds pastedAt = GetParam().delayed ? 200ms : 0ms;
    // now() is 200 ms here, so delayed cases advance 299 ms to 499 and the others 99 ms to 299;
    // one more millisecond restores.
    scheduler.advance(pastedAt + 299ms - scheduler.now());
    EXPECT_FALSE(monitor->isPasteboardRestored());
    scheduler.advance(1ms);
    EXPECT_TRUE(monitor->isPasteboardRestored());
}

// The editor is recognised by desktop id, desktop file name, Flatpak id or window class. Another
// editor, or none in front, gets no delay.
INSTANTIATE_TEST_SUITE_P(Cases, PasteDelay,
    ::testing::Values(DelayCase{ "DesktopId", QStringLiteral("code"), true },
        DelayCase{ "DesktopFileName", QStringLiteral("code.desktop"), true },
        DelayCase{ "FlatpakId", QStringLiteral("com.visualstudio.code"), true },
        DelayCase{ "WindowClass", QStringLiteral("Code"), true },
        DelayCase{ "OtherEditor", QStringLiteral("org.gnome.gedit"), false },
        DelayCase{ "NoFrontApplication", std::nullopt, false }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(KeypressMonitorTest, QuickExpansionsRunInTurnAndRestoreTheUserClipboardOnce)
{
    // "sig" pastes at 0 ms. " a!b" matches while that paste is pending, so after 100 ms only four
    // presses exist.
    run({ QStringLiteral("sig"), 0ms, QStringLiteral(" a!b"), 100ms });
    // The first paste may not have been read yet: the second snippet waits.
    EXPECT_EQ(pasteboard.items(), (QList{ transient(textItem(regards)) }));
    EXPECT_EQ(poster.posted().size(), 4u);

    // At 300 ms in all, when the first restore would fall due, the second snippet is written
    // instead, and advance(0ms) posts its four presses.
    scheduler.advance(200ms);
    EXPECT_EQ(pasteboard.items(), (QList{ transient(textItem(QStringLiteral("shifted"))) }));
    scheduler.advance(0ms);
    EXPECT_EQ(poster.posted().size(), 8u);
    EXPECT_EQ(poster.posted().back(), ctrlV);

    scheduler.advance(10s);
    EXPECT_EQ(expandedTexts(), (QStringList{ regards, QStringLiteral("shifted") }));
    // Three writes: two snippets and a single restore.
    EXPECT_EQ(pasteboard.writes().size(), 3) << "one restore, after the last paste";
    EXPECT_EQ(pasteboard.items(), (QList{ transient(textItem(userText)) }));
}

TEST_F(KeypressMonitorTest, AnEmptyClipboardIsPutBackEmptyNotAsAnEarlierOne)
{
    run({ QStringLiteral("sig"), 1s });
    pasteboard.setContent({});
    // The second expansion must put back the empty clipboard it found, not the userText the first
    // one saved.
    run({ QStringLiteral(" sig"), 1s });
    EXPECT_EQ(pasteboard.items(), QList<PasteboardItemData>());
}

TEST_F(KeypressMonitorTest, RichTextSnippetIsPastedWithItsRtfAndText)
{
    run({ QStringLiteral("rt"), 0ms });
    PasteboardItemData expected;
    expected.setData(QString(PasteboardType::rtf), rtf);
    expected.setString(QString(PasteboardType::string), QStringLiteral("Hello bold"));
    // One transient item carries both the RTF and the plain text.
    EXPECT_EQ(pasteboard.items(), QList{ transient(expected) });
}

TEST_F(KeypressMonitorTest, ARefusedClipboardLeavesTheAbbreviationAndTheClipboardAlone)
{
    // With writes refused, nothing is erased or pasted, the clip keeps no transient mark, and the
    // monitor still counts as restored.
    pasteboard.setFailWrites(true);
    run({ QStringLiteral("sig"), 1s });
    EXPECT_TRUE(poster.posted().empty());
    EXPECT_EQ(pasteboard.items(), QList{ textItem(userText) });
    EXPECT_TRUE(monitor->isPasteboardRestored());
}

// The key comes from the paster, asked before anything is erased: where it has none, nothing is erased.
TEST_F(KeypressMonitorTest, ThePastersKeyPastesAndWithoutOneTheAbbreviationStays)
{
    workspace.setFrontmostApplication(RunningApplication{ QStringLiteral("XTerm"), {}, {}, 0 });
    run({ QStringLiteral("sig"), 1s });
    EXPECT_EQ(poster.posted(), (std::vector{ backSpace, backSpace, backSpace, shiftInsert }));

    poster.clear();
    // Without a paste key nothing is posted, yet the clip is still written back transient and
    // counted restored.
    paster.setTakesNoPaste(true);
    run({ QStringLiteral(" sig"), 1s });
    EXPECT_TRUE(poster.posted().empty());
    EXPECT_EQ(pasteboard.items(), QList{ transient(textItem(userText)) });
    EXPECT_TRUE(monitor->isPasteboardRestored());
}

} // namespace
