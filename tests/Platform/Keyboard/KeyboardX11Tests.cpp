// The keyboard facilities against a real X server, driven the way a user and other programs would.
#include "PhysicalKeyboard.h"

#include "Platform/HotKeys/GlobalShortcuts.h"
#include "Platform/HotKeys/X11HotKeyGrabber.h"
#include "Platform/Keyboard/KeyboardXcb.h"
#include "Platform/Keyboard/KeyboardXkbProtocol.h"
#include "Platform/Keyboard/X11AccessibilityProbe.h"
#include "Platform/Keyboard/X11HeldKeys.h"
#include "Platform/Keyboard/X11KeyEventPoster.h"
#include "Platform/Keyboard/X11KeyMonitor.h"
#include "Platform/Keyboard/X11KeyboardMap.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <xcb/xinput.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>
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

// The user's hand on the display's own keyboard, letting go of a key it holds the moment the display makes a given
// key event. The events are watched raw, and the key let go of, on a connection and a thread of its own, as fast as
// a hand can be.
class HandLettingGo final {
public:
    struct Moment {
        bool synthetic; // made through XTest's keyboard, or else on the user's
        bool press;
        quint32 keysym;
    };

    HandLettingGo(quint32 held, Moment moment)
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        xcb_connection_t* connection = m_connection.get();
        if (!KeyboardXcb::announceXInput22(connection)
            || !KeyboardXcb::selectRawKeyEvents(connection, XCB_INPUT_DEVICE_ALL_MASTER)) {
            return;
        }
        const X11KeyboardMap map(connection);
        const std::optional<xcb_keycode_t> heldKey = map.keycodeFor(held);
        const std::optional<xcb_keycode_t> momentKey = map.keycodeFor(moment.keysym);
        const X11HeldKeys keyboards = X11HeldKeys::read(connection);
        if (!heldKey || !momentKey || keyboards.byHand.empty()) {
            return;
        }
        const quint8 xinput = xcb_get_extension_data(connection, &xcb_input_id)->major_opcode;
        // Raw events of the master keyboards name the keyboard each key came from.
        const auto isMoment = [=](const xcb_generic_event_t* event) {
            const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
            const bool byHand = keyboards.byHand.contains(static_cast<quint8>(raw->sourceid));
            return (event->response_type & ~0x80) == XCB_GE_GENERIC && raw->extension == xinput
                && raw->event_type == (moment.press ? XCB_INPUT_RAW_KEY_PRESS : XCB_INPUT_RAW_KEY_RELEASE)
                && raw->detail == *momentKey && byHand != moment.synthetic;
        };
        const quint8 device = keyboards.byHand.begin()->first;
        m_thread = std::thread([this, connection, isMoment, device, key = *heldKey] {
            const auto deadline = std::chrono::steady_clock::now() + 5s;
            while (std::chrono::steady_clock::now() < deadline) {
                const KeyboardXcb::Reply<xcb_generic_event_t> event(xcb_poll_for_event(connection));
                if (event && isMoment(event.get())) {
                    const KeyboardXcb::Reply<xcb_generic_error_t> error(
                        xcb_request_check(connection, KeyboardXcb::sendDeviceKey(connection, device, false, key)));
                    m_letGo = !error;
                    return;
                }
            }
        });
    }

    ~HandLettingGo() { waitUntilLetGo(); }
    HandLettingGo(const HandLettingGo&) = delete;
    HandLettingGo& operator=(const HandLettingGo&) = delete;

    bool waitUntilLetGo()
    {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return m_letGo;
    }

private:
    KeyboardXcb::Connection m_connection;
    std::thread m_thread;
    std::atomic<bool> m_letGo = false;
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

// Modifiers the user holds over posted keys (Ctrl over the paste stack's V presses, the Ctrl+Alt of a paste-history
// shortcut) keep working while held and are up on every keyboard once the user lets go: the next chord another
// program types through XTest (xdotool here, as on-screen keyboards, remote desktops and text expanders do) keeps its
// modifier.
TEST_F(KeyboardX11Test, ModifiersHeldOverPostedKeysWorkWhileHeldAndAreUpOnceLetGo)
{
    const struct {
        const char* name;
        std::vector<quint32> held;
        Qt::KeyboardModifiers heldModifiers;
        int posts;
    } cases[] = {
        { "Ctrl over two posted keys", { XK_Control_L }, Qt::ControlModifier, 2 },
        { "Ctrl and Alt over one", { XK_Control_L, XK_Alt_L }, Qt::ControlModifier | Qt::AltModifier, 1 },
    };
    KeyRecorder recorder;
    ASSERT_TRUE(recorder.showFocused());
    X11KeyEventPoster poster;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        recorder.presses.clear();
        for (const quint32 modifier : testCase.held) {
            keyboard.press(modifier);
        }
        for (int post = 1; post <= testCase.posts; ++post) {
            ASSERT_TRUE(poster.postKeyPress(XK_v, Qt::ControlModifier));
            keyboard.tap(XK_b);
            ASSERT_TRUE(waitUntil([&] { return recorder.pressesOf(Qt::Key_B).size() == size_t(post); }));
        }
        for (auto it = testCase.held.rbegin(); it != testCase.held.rend(); ++it) {
            keyboard.release(*it);
        }
        keyboard.tap(XK_a);
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                      { QStringLiteral("key"), QStringLiteral("ctrl+b"), QStringLiteral("alt+b") }),
            0);
        ASSERT_TRUE(waitUntil([&] { return recorder.pressesOf(Qt::Key_B).size() == size_t(testCase.posts + 2); }));
        spin(settleTime);

        for (const auto& press : recorder.pressesOf(Qt::Key_V)) {
            EXPECT_EQ(press.modifiers, Qt::ControlModifier) << "the held modifiers leaked into the posted key";
        }
        const auto typed = recorder.pressesOf(Qt::Key_B);
        ASSERT_EQ(typed.size(), size_t(testCase.posts + 2));
        for (int post = 0; post < testCase.posts; ++post) {
            EXPECT_EQ(typed[post].modifiers, testCase.heldModifiers) << "the user's next key lost the held modifiers";
        }
        ASSERT_EQ(recorder.pressesOf(Qt::Key_A).size(), 1u);
        EXPECT_EQ(recorder.pressesOf(Qt::Key_A)[0].modifiers, Qt::NoModifier) << "a modifier stayed down";
        EXPECT_EQ(typed[testCase.posts].modifiers, Qt::ControlModifier) << "xdotool's Ctrl was lost";
        EXPECT_EQ(typed[testCase.posts + 1].modifiers, Qt::AltModifier) << "xdotool's Alt was lost";
    }
}

// The user lets go of Ctrl while a key is posted, at the moment the display makes one of the posting's key events:
// before the poster presses Ctrl again on the user's keyboard, or while it does. Whichever comes first, no keyboard
// holds Ctrl afterwards.
TEST_F(KeyboardX11Test, AModifierLetGoWhileAKeyIsPostedIsUpOnEveryKeyboardAfterwards)
{
    const struct {
        const char* name;
        HandLettingGo::Moment moment;
    } cases[] = {
        { "as the poster lets go of it", { true, false, XK_Control_L } },
        { "as the posted key goes down", { true, true, XK_v } },
        { "as the poster lets go of it on the user's keyboard", { false, false, XK_Control_L } },
    };
    xcb_connection_t* connection = KeyboardXcb::qtConnection();
    const std::optional<xcb_keycode_t> control = X11KeyboardMap(connection).keycodeFor(XK_Control_L);
    ASSERT_TRUE(control);
    X11KeyEventPoster poster;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The hand is slower than the poster now and then: each moment is met a few times.
        for (int round = 0; round < 5; ++round) {
            keyboard.press(XK_Control_L);
            {
                HandLettingGo hand(XK_Control_L, testCase.moment);
                ASSERT_TRUE(poster.postKeyPress(XK_v, Qt::ControlModifier));
                ASSERT_TRUE(hand.waitUntilLetGo()) << "the moment never came";
            }
            const X11HeldKeys held = X11HeldKeys::read(connection);
            EXPECT_FALSE(held.synthetic.test(*control)) << "the XTest keyboard holds Ctrl";
            for (const auto& [device, keys] : held.byHand) {
                EXPECT_FALSE(keys.test(*control)) << "keyboard " << int(device) << " holds Ctrl";
            }
            const std::vector<xcb_keycode_t> down = X11KeyboardMap(connection).keysHeldDown();
            EXPECT_EQ(std::find(down.cbegin(), down.cend(), *control), down.cend()) << "the core keyboard holds Ctrl";
        }
    }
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
