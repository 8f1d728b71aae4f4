// Every way of pasting of the real program, under Xvfb with openbox and a private session bus, while the paste
// stack is open and holds an item (and so holds Ctrl+V system-wide): a recent history clicked, a row of the paste
// list, a paste-history shortcut, the main window's Paste and a typed abbreviation, each into a GTK entry
// (zenity); the main window's Paste after a click on it; a paste-list row, an abbreviation and the stack's own Ctrl+V
// in XTerm. Driven with xdotool, xclip and the display's own keyboard as a user would.
#include "Store/Schema/StoreSchema.h"
#include "Store/Snippet/Snippet.h"
#include "Store/UUIDText.h"
#include "StoredTexts.h"
#include "TestSupport.h"
#include "e2e/DesktopDriver.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace std::chrono_literals;

namespace {

using namespace DesktopDriver;
using TestSupport::waitUntil;

// How long a field is given to ask for the clipboard once the paste key has gone out: nothing outside the field tells
// when it has.
constexpr auto fieldTakesThePaste = 500ms;

// Where a recent history's row is, from the top of the panel: below its title bar, 41 pixels a row.
constexpr int recentsFirstRowCenter = 33 + 20;
constexpr int recentsRowHeight = 41;

// Each case starts the program afresh on the same histories and snippet, its paste stack closed.
class PastingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshHome({ { "recentHistoriesHotCornerEnabled", false },
            { "GlobalShortcuts/pasteHistory5", QStringLiteral("Ctrl+Alt+5") },
            { "GlobalShortcuts/pasteHistory2", QStringLiteral("Ctrl+Alt+2") } });
        storePlainTextHistories({ "alpha", "bravo", "charlie", "delta" });
        storeSnippet(QStringLiteral("QXZ"), QStringLiteral("expanded"));
        s_output.clear();
        s_app = startQuorvane();
        ASSERT_TRUE(waitForMainWindow()) << everythingSaid();
    }

    void TearDown() override { stopQuorvane(s_app); }

    static void storeSnippet(const QString& abbreviation, const QString& content)
    {
        auto db = StoreSchema::openDatabase(Persistence::shared());
        db->write([&](Database& d) {
            Snippet::Draft snippet;
            snippet.id = QUuid::createUuid();
            snippet.title = content;
            snippet.content = content;
            snippet.abbreviation = abbreviation;
            insertDrafts(d, QList<Snippet::Draft>{ snippet });
        });
    }

    // How much the program has written so far.
    static qsizetype outputSoFar()
    {
        s_output += s_app->readAll();
        return s_output.size();
    }

    // Waits until the program writes the line, after the first `since` bytes of what it wrote.
    static bool programSays(const QByteArray& line, qsizetype since = 0)
    {
        return waitUntil(
            [&] {
                s_output += s_app->readAll();
                return s_output.indexOf(line, since) >= 0;
            },
            20s);
    }

    // What the program has written so far, for a failure's message.
    static std::string everythingSaid()
    {
        outputSoFar();
        return s_output.toStdString();
    }

    // The paste list shown by the program's command, as its shortcut shows it, once it has the keyboard.
    static bool showPasteList()
    {
        return callOnBus(QStringLiteral("ShowPasteList"))
            && waitUntil([] { return activeTitle() == "Paste List"; }, 30s);
    }

    // What the clipboard holds, as another program reads it.
    static QByteArray clipboardText()
    {
        QByteArray text;
        run(QStringLiteral("xclip"),
            { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") }, &text);
        return text;
    }

    // Waits until the program has pasted the history: it put its text on the clipboard (and answers for it), and
    // marked it copied last. The paste key goes out at once then, to the window active by then.
    static bool pasted(const QString& title)
    {
        return waitUntil(
            [&] {
                const std::optional<History> latest = programDatabase()->read([](Database& d) {
                    return fetchFirst<History>(
                        d, Request(History::table()).order(historyOrdering(HistoryOrderingKey::CopiedAt)));
                });
                return latest && latest->title == title && clipboardText() == title.toUtf8();
            },
            20s);
    }

    static bool mainWindowIsActive() { return activeTitle().startsWith("All — "); }

    // Selects the history in the main window through its link, which brings the window up, and makes sure the
    // window is active.
    static bool selectInMainWindow(const QString& title)
    {
        const std::optional<History> history = storedHistory(title);
        if (!history) {
            return false;
        }
        const QString id = UUIDText::lowercase(history->id);
        return run(QStringLiteral(QUORVANE_EXECUTABLE), { QStringLiteral("quorvane://history/") + id })
            && programSays("History list selected history " + id.toUtf8())
            && activate(visibleWindow(QStringLiteral("All — .*")));
    }

    // Shows or closes the paste stack; a stack shown starts collecting copies.
    static bool setStackShown(bool shown)
    {
        const auto isShown = [] { return !visibleWindow(QStringLiteral("Paste Stack")).isEmpty(); };
        if (isShown() == shown) {
            return true;
        }
        if (!callOnBus(QStringLiteral("TogglePasteStack")) || !waitUntil([&] { return isShown() == shown; }, 20s)) {
            return false;
        }
        TestSupport::spin(500ms); // a stack shown starts watching the clipboard
        return true;
    }

    // Waits until the clipboard holds the text, read as another program reads it.
    static bool clipboardHolds(const QByteArray& text)
    {
        return waitUntil([&] { return clipboardText() == text; }, 20s);
    }

    static inline QProcess* s_app = nullptr;
    static inline QByteArray s_output;
};

} // namespace

// Without the stack's grab let go around the program's own Ctrl+V, each of these pastes would paste the stack's
// item instead of its own, and take it out of the stack.
TEST_F(PastingEndToEnd, WhileTheStackHoldsAnItemEveryOtherPastePastesItsOwnContentAndCtrlVStillWorks)
{
    PhysicalKeyboard keyboard;
    ASSERT_TRUE(keyboard.isValid()) << "no non-XTest keyboard on this display";
    TextField field(QStringLiteral("QuorvanePastes"));
    ASSERT_TRUE(field.waitUntilActive()) << "zenity never got the focus";

    ASSERT_TRUE(setStackShown(true));
    ASSERT_TRUE(copyAndWaitUntilRecorded(QStringLiteral("stacked")));
    ASSERT_TRUE(field.waitUntilActive()) << "the stack took the focus";
    // Latest first: stacked, delta, charlie, bravo, alpha. Each paste makes what it pasted the latest.

    // A click on the second recent history: delta.
    ASSERT_TRUE(callOnBus(QStringLiteral("ToggleRecentHistories")));
    QByteArray recents;
    ASSERT_TRUE(
        waitUntil([&] { return !(recents = visibleWindow(QStringLiteral("Recent Histories"))).isEmpty(); }, 20s));
    // The panel grows to its rows once they are listed.
    const int secondRowCenter = recentsFirstRowCenter + recentsRowHeight;
    QRect frame;
    ASSERT_TRUE(waitUntil(
        [&] {
            frame = geometry(recents);
            return frame.height() > secondRowCenter + recentsRowHeight / 2;
        },
        20s))
        << "the recent histories list no second row";
    ASSERT_TRUE(xdotool({ QStringLiteral("mousemove"), QString::number(frame.center().x()),
        QString::number(frame.top() + secondRowCenter), QStringLiteral("click"), QStringLiteral("1") }));
    ASSERT_TRUE(pasted(QStringLiteral("delta"))) << everythingSaid();
    ASSERT_TRUE(callOnBus(QStringLiteral("ToggleRecentHistories")));
    ASSERT_TRUE(field.waitUntilActive()) << "the recent histories took the focus";

    // The paste list searched for charlie, which Return pastes into the field it came from.
    ASSERT_TRUE(showPasteList()) << "the active window is " << activeTitle().toStdString() << "\n" << everythingSaid();
    const qsizetype searched = outputSoFar();
    ASSERT_TRUE(typeKeys({ QStringLiteral("slash") }));
    ASSERT_TRUE(xdotool(
        { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("charlie") }));
    ASSERT_TRUE(programSays("The paste list shows 1 rows", searched)) << s_output.toStdString();
    ASSERT_TRUE(typeKeys({ QStringLiteral("Return") }));
    ASSERT_TRUE(field.waitUntilActive()) << "the paste list kept the focus";
    ASSERT_TRUE(pasted(QStringLiteral("charlie"))) << everythingSaid();
    TestSupport::spin(fieldTakesThePaste);

    // The fifth latest by its shortcut (charlie, delta, stacked, bravo, alpha): alpha.
    ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+alt+5") }));
    ASSERT_TRUE(pasted(QStringLiteral("alpha"))) << everythingSaid();
    TestSupport::spin(fieldTakesThePaste);

    // The main window opened on bravo by its link, then its Paste (Ctrl+Return), into the field used before.
    ASSERT_TRUE(selectInMainWindow(QStringLiteral("bravo"))) << s_output.toStdString();
    ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+Return") }));
    ASSERT_TRUE(field.waitUntilActive()) << "the main window kept the focus";
    ASSERT_TRUE(pasted(QStringLiteral("bravo"))) << everythingSaid();
    TestSupport::spin(fieldTakesThePaste);

    // An abbreviation typed by hand.
    keyboard.type(QStringLiteral("qxz"));
    TestSupport::spin(2s); // erased, the snippet pasted and the user's clipboard put back

    // The stack still holds its item: the user's Ctrl+V pastes it. With the stack empty, the next Ctrl+V pastes
    // what the clipboard holds, as usual.
    for (int i = 0; i < 2; ++i) {
        keyboard.tap(XK_v, { XK_Control_L });
        TestSupport::spin(800ms);
    }

    EXPECT_EQ(field.submit(keyboard), "deltacharliealphabravoexpandedstackedstacked") << s_output.toStdString();
}

// The program brings the main window up over one field; the user then types in another and comes back to the main
// window by a click on its title bar, which only the window manager sees. Paste goes to the field the user left.
TEST_F(PastingEndToEnd, TheMainWindowReachedByAClickPastesIntoTheWindowLeftForIt)
{
    PhysicalKeyboard keyboard;
    ASSERT_TRUE(keyboard.isValid()) << "no non-XTest keyboard on this display";
    TextField older(QStringLiteral("QuorvaneOlderField"));
    ASSERT_TRUE(older.waitUntilActive()) << "zenity never got the focus";
    ASSERT_TRUE(selectInMainWindow(QStringLiteral("charlie"))) << s_output.toStdString();

    TextField field(QStringLiteral("QuorvaneClickedAway"));
    ASSERT_TRUE(field.waitUntilActive()) << "zenity never got the focus";
    keyboard.type(QStringLiteral("typed "));
    const QRect frame = geometry(visibleWindow(QStringLiteral("All — .*")));
    ASSERT_TRUE(xdotool({ QStringLiteral("mousemove"), QString::number(frame.center().x()),
        QString::number(frame.top() - 8), QStringLiteral("click"), QStringLiteral("1") }));
    ASSERT_TRUE(waitUntil([] { return mainWindowIsActive(); }, 20s)) << "the click did not activate the main window";
    ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+Return") }));
    ASSERT_TRUE(field.waitUntilActive()) << "the paste went elsewhere: " << activeTitle().toStdString();
    ASSERT_TRUE(pasted(QStringLiteral("charlie"))) << everythingSaid();
    TestSupport::spin(fieldTakesThePaste);
    EXPECT_EQ(field.submit(keyboard), "typed charlie");

    ASSERT_TRUE(activate(visibleWindow(QStringLiteral("QuorvaneOlderField"))));
    EXPECT_EQ(older.submit(keyboard), "");
}

// XTerm binds no key to the clipboard: the program pastes there with Shift+Insert, which reads PRIMARY.
TEST_F(PastingEndToEnd, XTermTakesAPasteListRowAndAnAbbreviation)
{
    PhysicalKeyboard keyboard;
    ASSERT_TRUE(keyboard.isValid()) << "no non-XTest keyboard on this display";
    TerminalLine xterm(QStringLiteral("QuorvaneXTerm"));
    ASSERT_TRUE(xterm.waitUntilActive()) << "xterm never got the focus";

    ASSERT_TRUE(showPasteList()) << "the active window is " << activeTitle().toStdString() << "\n" << everythingSaid();
    const qsizetype searched = outputSoFar();
    ASSERT_TRUE(typeKeys({ QStringLiteral("slash") }));
    ASSERT_TRUE(
        xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("delta") }));
    ASSERT_TRUE(programSays("The paste list shows 1 rows", searched)) << s_output.toStdString();
    ASSERT_TRUE(typeKeys({ QStringLiteral("Return") }));
    ASSERT_TRUE(xterm.waitUntilActive(20s)) << "the paste list kept the focus";
    ASSERT_TRUE(pasted(QStringLiteral("delta"))) << everythingSaid();
    TestSupport::spin(fieldTakesThePaste);

    keyboard.type(QStringLiteral(" qxz"));
    TestSupport::spin(2s); // erased, the snippet pasted and the user's clipboard put back
    EXPECT_EQ(xterm.submit(keyboard), "delta expanded") << s_output.toStdString();
}

// The stack's Ctrl+V held as long as a hand holds it: while V is down the stack's grab has the whole keyboard, and
// the terminal's Shift+Insert, sent meanwhile, would come back to the program. Each press pastes the stack's next
// item into XTerm and takes it off the stack.
TEST_F(PastingEndToEnd, TheStacksCtrlVHeldDownPastesItsItemsIntoXTermOneByOne)
{
    PhysicalKeyboard keyboard;
    ASSERT_TRUE(keyboard.isValid()) << "no non-XTest keyboard on this display";
    TerminalLine xterm(QStringLiteral("QuorvaneStackXTerm"));
    ASSERT_TRUE(xterm.waitUntilActive()) << "xterm never got the focus";

    ASSERT_TRUE(setStackShown(true));
    ASSERT_TRUE(copyAndWaitUntilRecorded(QStringLiteral("first")));
    ASSERT_TRUE(copyAndWaitUntilRecorded(QStringLiteral("second")));
    ASSERT_TRUE(xterm.waitUntilActive(20s)) << "the stack took the focus";

    for (int i = 0; i < 2; ++i) {
        keyboard.press(XK_Control_L);
        keyboard.press(XK_v);
        TestSupport::spin(300ms);
        keyboard.release(XK_v);
        keyboard.release(XK_Control_L);
        TestSupport::spin(800ms);
    }
    EXPECT_EQ(xterm.submit(keyboard), "firstsecond") << s_output.toStdString();
}

// Ctrl held down over several V presses, as a user pastes the stack's items one after the other: each V pastes the
// next item, into XTerm (whose paste key the program sends without Ctrl) as into a GTK entry (Ctrl+V). Once Ctrl
// is up, the program's own Ctrl+V still works (the paste list's Return).
TEST_F(PastingEndToEnd, WithCtrlHeldEveryVPastesTheStacksNextItem)
{
    PhysicalKeyboard keyboard;
    ASSERT_TRUE(keyboard.isValid()) << "no non-XTest keyboard on this display";
    ASSERT_TRUE(setStackShown(true));
    const auto copyThree = [](const QString& prefix) {
        for (int item = 1; item <= 3; ++item) {
            if (!copyAndWaitUntilRecorded(prefix + QString::number(item))) {
                return false;
            }
        }
        return true;
    };
    const auto pasteWithCtrlHeld = [&keyboard] {
        keyboard.press(XK_Control_L);
        for (int item = 0; item < 3; ++item) {
            TestSupport::spin(300ms);
            keyboard.press(XK_v);
            TestSupport::spin(200ms);
            keyboard.release(XK_v);
            TestSupport::spin(800ms);
        }
        keyboard.release(XK_Control_L);
        TestSupport::spin(300ms);
    };

    {
        TerminalLine xterm(QStringLiteral("QuorvaneHeldCtrlXTerm"));
        ASSERT_TRUE(xterm.waitUntilActive()) << "xterm never got the focus";
        ASSERT_TRUE(copyThree(QStringLiteral("term")));
        ASSERT_TRUE(xterm.waitUntilActive(20s)) << "the stack took the focus";
        pasteWithCtrlHeld();
        EXPECT_EQ(xterm.submit(keyboard), "term1term2term3") << s_output.toStdString();
    }

    TextField field(QStringLiteral("QuorvaneHeldCtrlField"));
    ASSERT_TRUE(field.waitUntilActive()) << "zenity never got the focus";
    ASSERT_TRUE(copyThree(QStringLiteral("gtk")));
    ASSERT_TRUE(field.waitUntilActive()) << "the stack took the focus";
    pasteWithCtrlHeld();

    // The last item pasted is the latest history, the paste list's first row.
    const qsizetype shown = outputSoFar();
    ASSERT_TRUE(showPasteList()) << "the active window is " << activeTitle().toStdString() << "\n" << everythingSaid();
    ASSERT_TRUE(programSays("The paste list shows", shown)) << everythingSaid();
    ASSERT_TRUE(typeKeys({ QStringLiteral("Return") }));
    ASSERT_TRUE(field.waitUntilActive()) << "the paste list kept the focus";
    TestSupport::spin(fieldTakesThePaste);
    EXPECT_EQ(field.submit(keyboard), "gtk1gtk2gtk3gtk3") << s_output.toStdString();
}

// The modifiers a user holds over the program's paste (Ctrl over the stack's V, Ctrl and Alt of a paste-history
// shortcut) are up on every keyboard once the user has let go of them: the next chord another program types through
// XTest (xdotool here, as on-screen keyboards, remote desktops and text expanders do) keeps its modifier, so that its
// Ctrl+V pastes and its Alt+B types nothing.
TEST_F(PastingEndToEnd, ModifiersHeldOverAPasteAreUpForTheNextChordOfAnotherProgram)
{
    PhysicalKeyboard keyboard;
    ASSERT_TRUE(keyboard.isValid()) << "no non-XTest keyboard on this display";
    const struct {
        const char* name;
        QString texts;
        bool byStack;
        std::vector<quint32> held;
        quint32 key;
    } cases[] = {
        { "Ctrl over the stack's V", QStringLiteral("stacked"), true, { XK_Control_L }, XK_v },
        { "Ctrl and Alt of a paste-history shortcut", QStringLiteral("second latest"), false,
            { XK_Control_L, XK_Alt_L }, XK_2 },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TextField field(QStringLiteral("QuorvaneHeldModifiers"));
        ASSERT_TRUE(field.waitUntilActive()) << "zenity never got the focus";
        // The text to paste is the stack's only item, or the second latest history; the clipboard holds another.
        const QString pasted = testCase.texts + QStringLiteral(" pasted");
        ASSERT_TRUE(setStackShown(testCase.byStack));
        ASSERT_TRUE(copyAndWaitUntilRecorded(pasted));
        ASSERT_TRUE(setStackShown(false));
        ASSERT_TRUE(copyAndWaitUntilRecorded(testCase.texts + QStringLiteral(" on the clipboard")));
        ASSERT_TRUE(setStackShown(testCase.byStack));
        ASSERT_TRUE(field.waitUntilActive()) << "the stack took the focus";

        // The program has sent its paste key once it serves the clipboard it wrote for it.
        for (const quint32 modifier : testCase.held) {
            keyboard.press(modifier);
        }
        keyboard.tap(testCase.key);
        ASSERT_TRUE(clipboardHolds(pasted.toUtf8())) << "nothing was pasted: " << s_output.toStdString();
        for (auto it = testCase.held.rbegin(); it != testCase.held.rend(); ++it) {
            keyboard.release(*it);
        }
        ASSERT_TRUE(setStackShown(false));
        ASSERT_TRUE(field.waitUntilActive());

        ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+v"), QStringLiteral("alt+b") }));
        TestSupport::spin(500ms);
        EXPECT_EQ(field.submit(keyboard), (pasted + pasted).toUtf8()) << s_output.toStdString();
    }
}
