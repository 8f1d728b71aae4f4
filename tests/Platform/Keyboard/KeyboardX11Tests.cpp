// The keyboard facilities against a real X server, driven the way a user and other programs would.
#include "PhysicalKeyboard.h"

#include "Platform/HotKeys/GlobalShortcuts.h"
#include "Platform/HotKeys/X11HotKeyGrabber.h"
#include "Platform/Keyboard/KeyboardXcb.h"
#include "Platform/Keyboard/KeyboardXkbProtocol.h"
#include "Platform/Keyboard/X11AccessibilityProbe.h"
#include "Platform/Keyboard/X11KeyEventPoster.h"
#include "Platform/Keyboard/X11KeyMonitor.h"
#include "Platform/Keyboard/X11KeyboardMap.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TestSupport::spin;
using TestSupport::waitUntil;

constexpr quint32 XK_a = 0x61;
constexpr quint32 XK_b = 0x62;
constexpr quint32 XK_g = 0x67;
constexpr quint32 XK_h = 0x68;
constexpr quint32 XK_i = 0x69;
constexpr quint32 XK_j = 0x6a;
constexpr quint32 XK_k = 0x6b;
constexpr quint32 XK_v = 0x76;
constexpr quint32 XK_x = 0x78;
constexpr quint32 XK_z = 0x7a;
constexpr quint32 XK_A = 0x41;
constexpr quint32 XK_BackSpace = 0xff08;
constexpr quint32 XK_Return = 0xff0d;
constexpr quint32 XK_Shift_L = 0xffe1;
constexpr quint32 XK_Control_L = 0xffe3;
constexpr quint32 XK_Caps_Lock = 0xffe5;
constexpr quint32 XK_Alt_L = 0xffe9;

// Time in which an event that should not come would have come.
constexpr auto settleTime = 300ms;

// A focused window of ours that records the keys it receives.
class KeyRecorder final : public QWidget {
public:
    struct Press {
        int key;
        Qt::KeyboardModifiers modifiers;
    };

    KeyRecorder()
    {
        setFocusPolicy(Qt::StrongFocus);
        resize(200, 100);
    }

    bool showFocused()
    {
        show();
        activateWindow();
        setFocus();
        return QTest::qWaitForWindowActive(this);
    }

    std::vector<Press> pressesOf(int key) const
    {
        std::vector<Press> result;
        for (const Press& press : presses) {
            if (press.key == key) {
                result.push_back(press);
            }
        }
        return result;
    }

    std::vector<Press> presses;

protected:
    void keyPressEvent(QKeyEvent* event) override { presses.push_back({ event->key(), event->modifiers() }); }
};

// Locks the keyboard group, as a layout switcher does.
void lockGroup(xcb_connection_t* connection, quint8 group)
{
    const KeyboardXcb::Reply<xcb_xkb_use_extension_reply_t> xkb(
        xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr));
    const KeyboardXcb::Reply<xcb_generic_error_t> error(xcb_request_check(connection,
        xcb_xkb_latch_lock_state_checked(
            connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, static_cast<xcb_xkb_group_t>(group), 0, 0, 0)));
    ASSERT_TRUE(xkb && xkb->supported && !error);
}

// Another client's passive grab on the root window, as a desktop's own shortcut would be.
class OtherClient final {
public:
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }

    bool grab(quint32 keysym, quint16 modifiers)
    {
        xcb_connection_t* connection = m_connection.get();
        const auto keycode = X11KeyboardMap(connection).keycodeFor(keysym);
        const KeyboardXcb::Reply<xcb_generic_error_t> error(xcb_request_check(connection,
            xcb_grab_key_checked(connection, 0, KeyboardXcb::rootWindow(connection), modifiers, keycode.value_or(0),
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        return keycode && !error;
    }

private:
    KeyboardXcb::Connection m_connection;
};

class KeyboardX11Test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(keyboard.isValid()) << "no non-XTest keyboard on this display"; }

    PhysicalKeyboard keyboard;
};

class KeyMonitorX11Test : public KeyboardX11Test {
protected:
    void SetUp() override
    {
        KeyboardX11Test::SetUp();
        ASSERT_TRUE(monitor.start([this](const KeyEvent& event) { events.push_back(event); }));
    }

    // Waits for the keys typed so far, and a little longer so that stray ones would show.
    void settle(size_t expected)
    {
        waitUntil([&] { return events.size() >= expected; });
        spin(settleTime);
    }

    X11KeyMonitor monitor;
    std::vector<KeyEvent> events;
};

TEST_F(KeyMonitorX11Test, ReportsTypedKeysWithTheirTextAndModifiers)
{
    const struct {
        const char* name;
        quint32 keysym;
        std::initializer_list<quint32> modifiers;
        std::optional<QString> text;
        bool shift, control, alt, isBackSpace;
    } cases[] = {
        { "plain letter", XK_a, {}, QStringLiteral("a"), false, false, false, false },
        { "shifted letter", XK_a, { XK_Shift_L }, QStringLiteral("A"), true, false, false, false },
        { "control letter", XK_a, { XK_Control_L }, std::nullopt, false, true, false, false },
        { "alt letter", XK_a, { XK_Alt_L }, std::nullopt, false, false, true, false },
        { "backspace", XK_BackSpace, {}, std::nullopt, false, false, false, true },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        events.clear();
        keyboard.tap(testCase.keysym, testCase.modifiers);
        settle(1);
        ASSERT_EQ(events.size(), 1u) << "modifier keys going down alone are no typed key";
        const KeyEvent& event = events[0];
        EXPECT_EQ(event.keysym, testCase.shift ? XK_A : testCase.keysym);
        if (testCase.text) {
            EXPECT_EQ(event.text, *testCase.text);
        }
        EXPECT_EQ(event.shift, testCase.shift);
        EXPECT_EQ(event.control, testCase.control);
        EXPECT_EQ(event.alt, testCase.alt);
        EXPECT_FALSE(event.super);
        EXPECT_FALSE(event.capsLock);
        EXPECT_EQ(event.isBackSpace, testCase.isBackSpace);
    }
}

TEST_F(KeyMonitorX11Test, CapsLockTypesCapitalsWithoutShift)
{
    keyboard.tap(XK_Caps_Lock);
    keyboard.tap(XK_a);
    keyboard.tap(XK_Caps_Lock);
    keyboard.tap(XK_a);
    settle(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text, QStringLiteral("A"));
    EXPECT_TRUE(events[0].capsLock);
    EXPECT_FALSE(events[0].shift);
    EXPECT_EQ(events[1].text, QStringLiteral("a"));
    EXPECT_FALSE(events[1].capsLock);
}

TEST_F(KeyMonitorX11Test, FollowsTheLayoutAndGroupInUse)
{
    const auto setLayout = [](const char* layouts) {
        return QProcess::execute(
                   QStringLiteral("setxkbmap"), { QStringLiteral("-layout"), QString::fromLatin1(layouts) })
            == 0;
    };
    KeyboardXcb::Connection connection(xcb_connect(nullptr, nullptr));
    const auto usZ = X11KeyboardMap(connection.get()).keycodeFor(XK_z);
    ASSERT_TRUE(usZ);

    const auto restoreLayout = qScopeGuard([&] {
        lockGroup(connection.get(), 0);
        setLayout("us");
    });

    // On a German layout the key of the US "z" types "y". The keymap is read when a key needs it, so
    // the steps go at a typist's pace rather than all at once.
    ASSERT_TRUE(setLayout("de"));
    keyboard.tapKeycode(*usZ);
    settle(1);
    ASSERT_TRUE(setLayout("us,de"));
    keyboard.tapKeycode(*usZ);
    settle(2);
    lockGroup(connection.get(), 1);
    keyboard.tapKeycode(*usZ);
    settle(3);

    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].text, QStringLiteral("y")) << "a new keymap must be read";
    EXPECT_EQ(events[1].text, QStringLiteral("z"));
    EXPECT_EQ(events[2].text, QStringLiteral("y")) << "the locked group must be followed";
}

TEST_F(KeyMonitorX11Test, KeysAnotherProgramInjectsCountButOurOwnPostedKeysDoNot)
{
    // xdotool injects through XTest, as on-screen keyboards and remote-desktop servers do.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("a") }), 0);
    settle(1);
    ASSERT_TRUE(X11KeyEventPoster(&monitor).postKeyPress(XK_b, Qt::NoModifier));
    ASSERT_TRUE(X11KeyEventPoster(&monitor).postKeyPress(XK_BackSpace, Qt::NoModifier));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("type"), QStringLiteral("Qx") }), 0);
    keyboard.tap(XK_z);
    settle(4);
    QStringList texts;
    for (const KeyEvent& event : events) {
        texts.append(event.text);
    }
    EXPECT_EQ(texts, (QStringList{ "a", "Q", "x", "z" }));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[1].shift) << "the modifier another program holds around its key shows";
}

TEST_F(KeyMonitorX11Test, StartingTwiceWatchesOnceAndStoppingEndsIt)
{
    std::vector<KeyEvent> replaced;
    ASSERT_TRUE(monitor.start([&](const KeyEvent& event) { replaced.push_back(event); }));
    ASSERT_TRUE(monitor.start([this](const KeyEvent& event) { events.push_back(event); }));
    keyboard.tap(XK_x);
    settle(1);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(replaced.empty());

    monitor.stop();
    keyboard.tap(XK_x);
    spin(settleTime);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(KeyMonitorX11Test, KeysTypedIntoOurOwnWindowsAreNotReported)
{
    QLineEdit field;
    field.show();
    field.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    keyboard.type(QStringLiteral("qz"));
    ASSERT_TRUE(waitUntil([&] { return field.text() == QLatin1String("qz"); })) << field.text().toStdString();
    spin(settleTime);
    EXPECT_TRUE(events.empty());
}

TEST_F(KeyMonitorX11Test, OurPostedKeysReachAnotherProgramButNotTheMonitor)
{
    QProcess entry;
    entry.start(QStringLiteral("zenity"), { QStringLiteral("--entry"), QStringLiteral("--title=QuorvaneEntry") });
    ASSERT_TRUE(entry.waitForStarted());
    // The window manager may leave a new window behind the one that had the focus; the entry is then clicked
    // to the front, as a user would.
    const auto entryIsActive = [] {
        QProcess query;
        query.start(QStringLiteral("xdotool"), { QStringLiteral("getactivewindow"), QStringLiteral("getwindowname") });
        query.waitForFinished();
        if (query.readAllStandardOutput().trimmed() == "QuorvaneEntry") {
            return true;
        }
        QProcess activate;
        activate.start(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^QuorvaneEntry$"),
                QStringLiteral("windowactivate") });
        activate.waitForFinished();
        return false;
    };
    ASSERT_TRUE(waitUntil(entryIsActive, 15s)) << "zenity never got the focus";

    keyboard.tap(XK_x);
    settle(1);
    X11KeyEventPoster poster(&monitor);
    for (const quint32 keysym : { XK_h, XK_i, XK_Return }) {
        ASSERT_TRUE(poster.postKeyPress(keysym, Qt::NoModifier));
    }
    ASSERT_TRUE(waitUntil([&] { return entry.state() == QProcess::NotRunning; }, 10s));
    EXPECT_EQ(entry.readAllStandardOutput().trimmed(), "xhi");
    spin(settleTime);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, QStringLiteral("x"));
}

TEST_F(KeyboardX11Test, PostingLetsGoOfModifiersTheUserStillHolds)
{
    KeyRecorder recorder;
    ASSERT_TRUE(recorder.showFocused());
    keyboard.press(XK_Control_L);
    keyboard.press(XK_Alt_L);
    ASSERT_TRUE(X11KeyEventPoster().postKeyPress(XK_v, Qt::ControlModifier));
    ASSERT_TRUE(waitUntil([&] { return !recorder.pressesOf(Qt::Key_V).empty(); }));
    keyboard.release(XK_Alt_L);
    keyboard.release(XK_Control_L);
    spin(settleTime);
    const auto presses = recorder.pressesOf(Qt::Key_V);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].modifiers, Qt::ControlModifier);
}

TEST_F(KeyboardX11Test, AHotKeyFiresOncePerPressAndReleaseAndNotOnAutorepeat)
{
    X11HotKeyGrabber grabber;
    int presses = 0;
    int releases = 0;
    ASSERT_TRUE(grabber.grab(
        XK_k, Qt::ControlModifier | Qt::AltModifier, [&] { ++presses; }, [&] { ++releases; }));

    keyboard.press(XK_Control_L);
    keyboard.press(XK_Alt_L);
    keyboard.press(XK_k);
    ASSERT_TRUE(waitUntil([&] { return presses == 1; }));
    for (int repeat = 0; repeat < 3; ++repeat) {
        keyboard.press(XK_k); // a second press of a held key is the server's autorepeat
    }
    spin(800ms); // long enough for the server's own autorepeat to start
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    keyboard.release(XK_k);
    ASSERT_TRUE(waitUntil([&] { return releases == 1; }));
    keyboard.release(XK_Alt_L);
    keyboard.release(XK_Control_L);

    keyboard.tap(XK_Caps_Lock);
    keyboard.tap(XK_k, { XK_Control_L, XK_Alt_L });
    keyboard.tap(XK_Caps_Lock);
    ASSERT_TRUE(waitUntil([&] { return releases == 2; })) << "CapsLock must not silence a hot key";
    spin(settleTime);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
}

TEST_F(KeyboardX11Test, AKeyAnotherProgramHoldsFailsAndLeavesNothingGrabbed)
{
    constexpr quint16 ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    OtherClient holder;
    // Only the NumLock variant is taken, so the plain and CapsLock variants are grabbed first.
    ASSERT_TRUE(holder.grab(XK_k, ctrlAlt | XCB_MOD_MASK_2));

    X11HotKeyGrabber grabber;
    EXPECT_FALSE(grabber.grab(
        XK_k, Qt::ControlModifier | Qt::AltModifier, [] {}, [] {}));

    OtherClient later;
    EXPECT_TRUE(later.grab(XK_k, ctrlAlt));
    EXPECT_TRUE(later.grab(XK_k, ctrlAlt | XCB_MOD_MASK_LOCK));
}

TEST_F(KeyboardX11Test, GrabsOfOneCombinationShareTheKeyUntilTheLastLetsGo)
{
    X11HotKeyGrabber grabber;
    int first = 0;
    int second = 0;
    const auto a = grabber.grab(XK_j, Qt::ControlModifier | Qt::AltModifier, [&] { ++first; }, {});
    const auto b = grabber.grab(XK_j, Qt::ControlModifier | Qt::AltModifier, [&] { ++second; }, {});
    ASSERT_TRUE(a && b);

    keyboard.tap(XK_j, { XK_Control_L, XK_Alt_L });
    ASSERT_TRUE(waitUntil([&] { return first == 1 && second == 1; }));

    grabber.ungrab(*a);
    keyboard.tap(XK_j, { XK_Control_L, XK_Alt_L });
    ASSERT_TRUE(waitUntil([&] { return second == 2; })) << "letting go of one grab must not drop the other";
    EXPECT_EQ(first, 1);

    grabber.ungrab(*b);
    EXPECT_TRUE(OtherClient().grab(XK_j, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
}

TEST_F(KeyboardX11Test, AHandlerCanPostItsOwnCombinationToTheFocusedWindow)
{
    KeyRecorder recorder;
    ASSERT_TRUE(recorder.showFocused());
    X11HotKeyGrabber grabber;
    X11KeyEventPoster poster;
    int presses = 0;
    std::optional<HotKeyGrabber::Id> id;
    id = grabber.grab(XK_b, Qt::ControlModifier,
        [&] {
            ++presses;
            grabber.suspend(*id);
            poster.postKeyPress(XK_b, Qt::ControlModifier);
            EXPECT_TRUE(grabber.resume(*id));
        },
        {});
    ASSERT_TRUE(id);

    for (int round = 1; round <= 2; ++round) {
        // The user still holds the keys while the handler posts.
        keyboard.press(XK_Control_L);
        keyboard.press(XK_b);
        ASSERT_TRUE(waitUntil([&] { return recorder.pressesOf(Qt::Key_B).size() == size_t(round); }));
        keyboard.release(XK_b);
        keyboard.release(XK_Control_L);
        spin(settleTime);
        EXPECT_EQ(presses, round);
        const auto received = recorder.pressesOf(Qt::Key_B);
        ASSERT_EQ(received.size(), size_t(round)) << "the user's own press must stay with the grab";
        EXPECT_EQ(received.back().modifiers, Qt::ControlModifier);
    }
}

// The press of a grabbed key hands the grabbing program the whole keyboard until the key comes up: another key
// posted meanwhile (XTerm's Shift+Insert for the paste stack's Ctrl+V) reaches the focused window only because
// suspending the grab ends that too.
TEST_F(KeyboardX11Test, AHandlerCanPostAnotherKeyToTheFocusedWindowWhileItsOwnKeyIsHeld)
{
    KeyRecorder recorder;
    ASSERT_TRUE(recorder.showFocused());
    X11HotKeyGrabber grabber;
    X11KeyEventPoster poster;
    std::optional<HotKeyGrabber::Id> id;
    id = grabber.grab(XK_b, Qt::ControlModifier,
        [&] {
            grabber.suspend(*id);
            poster.postKeyPress(XK_a, Qt::ShiftModifier);
            EXPECT_TRUE(grabber.resume(*id));
        },
        {});
    ASSERT_TRUE(id);

    keyboard.press(XK_Control_L);
    keyboard.press(XK_b);
    EXPECT_TRUE(waitUntil([&] { return !recorder.pressesOf(Qt::Key_A).empty(); }))
        << "the key went to the grab instead of the focused window";
    keyboard.release(XK_b);
    keyboard.release(XK_Control_L);
    spin(settleTime);
    EXPECT_TRUE(recorder.pressesOf(Qt::Key_B).empty());
    const auto received = recorder.pressesOf(Qt::Key_A);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front().modifiers, Qt::ShiftModifier);
}

TEST_F(KeyboardX11Test, AGlobalShortcutFiresOnReleaseAndSurvivesARestart)
{
    TestSupport::resetUserFolders();
    X11HotKeyGrabber grabber;
    const QString name = QStringLiteral("showPasteList");
    int keyUps = 0;
    auto shortcuts = std::make_unique<GlobalShortcuts>(grabber);
    shortcuts->onKeyUp(name, [&] { ++keyUps; });
    ASSERT_TRUE(shortcuts->setShortcut(name, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G)));

    keyboard.press(XK_Control_L);
    keyboard.press(XK_Alt_L);
    keyboard.press(XK_g);
    spin(settleTime);
    EXPECT_EQ(keyUps, 0) << "a global shortcut waits for its keys to come up";
    keyboard.release(XK_g);
    ASSERT_TRUE(waitUntil([&] { return keyUps == 1; }));
    keyboard.release(XK_Alt_L);
    keyboard.release(XK_Control_L);

    shortcuts = std::make_unique<GlobalShortcuts>(grabber);
    shortcuts->onKeyUp(name, [&] { keyUps += 10; });
    keyboard.tap(XK_g, { XK_Control_L, XK_Alt_L });
    ASSERT_TRUE(waitUntil([&] { return keyUps == 11; }));
}

TEST_F(KeyboardX11Test, TheProbeTrustsADisplayThatCanPostAndWatchKeys)
{
    EXPECT_TRUE(X11AccessibilityProbe().isTrusted());
}

// A display of the test's own, which it can take away from under the probe.
TEST_F(KeyboardX11Test, TheProbeTellsWhenItsDisplayGoesAwayAndThenAnswersForTheDisplayReached)
{
    QProcess server;
    server.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("320x240x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    ASSERT_TRUE(server.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return server.canReadLine(); }, 10s));
    const QByteArray ownDisplay = qgetenv("DISPLAY");
    const auto restore = qScopeGuard([&] {
        qputenv("DISPLAY", ownDisplay);
        server.kill();
        server.waitForFinished();
    });
    qputenv("DISPLAY", ":" + server.readLine().trimmed());

    X11AccessibilityProbe probe;
    int changes = 0;
    probe.setChangeHandler([&] { ++changes; });
    EXPECT_TRUE(probe.isTrusted());
    spin(settleTime);
    EXPECT_EQ(changes, 0);

    server.terminate();
    ASSERT_TRUE(server.waitForFinished());
    EXPECT_TRUE(waitUntil([&] { return changes == 1; }));
    EXPECT_FALSE(probe.keyboardAccess().display);

    qputenv("DISPLAY", ownDisplay);
    EXPECT_TRUE(probe.isTrusted());
    spin(settleTime);
    EXPECT_EQ(changes, 1);
}

} // namespace
