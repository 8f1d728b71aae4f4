/*
 * Tests AppHotKeys on a FakeHotKeyGrabber. registerHotKey turns a key and modifier bits into a
 * grab and returns a reference carrying the shared signature and an id, and presses reported by
 * the grabber run the matching handler. References then drive unregisterHotKey, suspend and
 * resume, while suspendWhile lets every grab of one combination go for the length of a piece of
 * work. Failures are read from the quorvane.app log through MessageCapture, and each test gets a
 * fresh grabber and object from the fixture.
 */
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"

#include "MessageCapture.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// X11 keysyms for v and b; the failure messages log them in decimal, 118 and 98.
constexpr quint32 XK_v = 0x76;
constexpr quint32 XK_b = 0x62;

const AppHotKeys::Modifiers command{ AppHotKeys::Modifiers::command };

// The application log's error lines.
QStringList errorLines(const MessageCapture& capture)
{
    QStringList lines;
    // Only critical lines of the quorvane.app category count, so other messages logged during a
    // case do not change the line count checked below.
    for (const MessageCapture::Line& line : capture.inCategory("quorvane.app")) {
        if (line.type == QtCriticalMsg) {
            lines << line.text;
        }
    }
    return lines;
}

class AppHotKeysTest : public ::testing::Test {
protected:
    FakeHotKeyGrabber grabber;
    // Declared after grabber, so it is built from a grabber that already exists and destroyed
    // before it.
    AppHotKeys hotKeys{ grabber };
};

TEST(AppHotKeysSignature, IsQrvnWithTheFirstCharacterInTheHighByte)
{
    EXPECT_EQ(AppHotKeys::signature, 0x5172766eu);
}

TEST(AppHotKeysModifiers, MapClassicBitsToQtModifiers)
{
    // command and control both map to Ctrl, so setting both still yields only ControlModifier.
    const struct {
        quint64 raw;
        Qt::KeyboardModifiers expected;
    } cases[] = {
        { 0, Qt::NoModifier }, { AppHotKeys::Modifiers::command, Qt::ControlModifier },
        { AppHotKeys::Modifiers::control, Qt::ControlModifier },
        { AppHotKeys::Modifiers::command | AppHotKeys::Modifiers::control, Qt::ControlModifier },
        { AppHotKeys::Modifiers::option, Qt::AltModifier },
        { AppHotKeys::Modifiers::shift | AppHotKeys::Modifiers::command, Qt::ShiftModifier | Qt::ControlModifier },
        { 1024, Qt::NoModifier }, // the CapsLock bit never takes part in a hot key
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(AppHotKeys::Modifiers{ testCase.raw }.toQt(), testCase.expected) << testCase.raw;
    }
}

TEST_F(AppHotKeysTest, CallsTheHandlerOncePerPressAndNotOnRelease)
{
    int calls = 0;
    const auto reference = hotKeys.registerHotKey(XK_v, command, [&] { ++calls; });
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->signature, AppHotKeys::signature);
    ASSERT_EQ(grabber.grabbed().size(), 1u);
    EXPECT_EQ(grabber.grabbed()[0], (FakeHotKeyGrabber::Key{ XK_v, Qt::ControlModifier }));

    // The release between the two presses runs nothing, so two presses give exactly two calls.
    grabber.press({ XK_v, Qt::ControlModifier });
    grabber.release({ XK_v, Qt::ControlModifier });
    grabber.press({ XK_v, Qt::ControlModifier });
    EXPECT_EQ(calls, 2);
}

TEST_F(AppHotKeysTest, RegistrationsOfOneKeyKeepTheirOwnHandlers)
{
    int first = 0;
    int second = 0;
    const auto a = hotKeys.registerHotKey(XK_v, command, [&] { ++first; });
    // b differs from a only in its modifiers, so Ctrl+V reaches only a, and Alt+V still reaches b
    // after a is unregistered.
    const auto b
        = hotKeys.registerHotKey(XK_v, AppHotKeys::Modifiers{ AppHotKeys::Modifiers::option }, [&] { ++second; });
    ASSERT_TRUE(a && b);

    grabber.press({ XK_v, Qt::ControlModifier });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    hotKeys.unregisterHotKey(*a);
    grabber.press({ XK_v, Qt::ControlModifier });
    grabber.press({ XK_v, Qt::AltModifier });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AppHotKeysTest, FailuresAreLoggedWithTheKeyAndModifiersAndGrabNothing)
{
    // In the first case the display refuses the grab. In the second the modifiers do not fit 32
    // bits: (1 << 32) | 256 is 4294967552, which is logged raw with the key 98 for XK_b.
    const struct {
        const char* name;
        quint32 key;
        quint64 modifiers;
        bool refusedByTheDisplay;
        const char* message;
    } cases[] = {
        { "key held elsewhere", XK_v, 256, true, "Failed to register hotKey: 118, Modifiers(rawValue: 256)" },
        { "modifiers beyond 32 bits", XK_b, (quint64(1) << 32) | 256, false,
            "Failed to register hotKey: 98, Modifiers(rawValue: 4294967552)" },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        MessageCapture capture;
        if (testCase.refusedByTheDisplay) {
            // The refusal uses the same Qt modifiers the raw bits map to, so it is this exact
            // combination that fails.
            grabber.refuse({ testCase.key, AppHotKeys::Modifiers{ testCase.modifiers }.toQt() });
        }
        EXPECT_FALSE(hotKeys.registerHotKey(testCase.key, AppHotKeys::Modifiers{ testCase.modifiers }, [] {}));
        EXPECT_TRUE(grabber.grabbed().empty());
        const QStringList lines = errorLines(capture);
        ASSERT_EQ(lines.size(), 1);
        // The line starts with the source file name and a position and ends with " -> " plus the
        // message, so only the two ends are compared.
        EXPECT_TRUE(lines[0].startsWith(QLatin1String("AppHotKeys.cpp:"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(QLatin1String(" -> ") + QLatin1String(testCase.message)))
            << lines[0].toStdString();
    }
}

TEST_F(AppHotKeysTest, ForeignOrStaleReferencesChangeNothing)
{
    int calls = 0;
    const auto reference = hotKeys.registerHotKey(XK_v, command, [&] { ++calls; });
    ASSERT_TRUE(reference);

    // A signature other than AppHotKeys::signature, and an id 100 past the real one, match no
    // registration. The press afterwards therefore still runs the handler once.
    hotKeys.unregisterHotKey(HotKeyReference{ 0x41424344, reference->id });
    hotKeys.suspend(HotKeyReference{ 0x41424344, reference->id });
    EXPECT_FALSE(hotKeys.resume(HotKeyReference{ 0x41424344, reference->id }));
    hotKeys.unregisterHotKey(HotKeyReference{ AppHotKeys::signature, reference->id + 100 });
    grabber.press({ XK_v, Qt::ControlModifier });
    EXPECT_EQ(calls, 1);
}

TEST_F(AppHotKeysTest, SuspendLetsTheKeyGoAndResumeTakesItBack)
{
    int calls = 0;
    const auto reference = hotKeys.registerHotKey(XK_v, command, [&] { ++calls; });
    ASSERT_TRUE(reference);

    // suspend drops the grab, so the press is not delivered; resume returns true and grabs the key
    // again.
    hotKeys.suspend(*reference);
    EXPECT_TRUE(grabber.grabbed().empty());
    grabber.press({ XK_v, Qt::ControlModifier });
    EXPECT_EQ(calls, 0);

    EXPECT_TRUE(hotKeys.resume(*reference));
    grabber.press({ XK_v, Qt::ControlModifier });
    EXPECT_EQ(calls, 1);
}

TEST_F(AppHotKeysTest, SuspendWhileLetsGoOnlyThatCombinationForTheWorkAndTakesItBack)
{
    const FakeHotKeyGrabber::Key ctrlV{ XK_v, Qt::ControlModifier };
    const FakeHotKeyGrabber::Key ctrlShiftV{ XK_v, Qt::ControlModifier | Qt::ShiftModifier };
    const FakeHotKeyGrabber::Key ctrlB{ XK_b, Qt::ControlModifier };
    const auto first = hotKeys.registerHotKey(XK_v, command, [] {});
    const auto second = hotKeys.registerHotKey(XK_v, command, [] {});
    const auto shifted
        = hotKeys.registerHotKey(XK_v, AppHotKeys::Modifiers{ command.rawValue | AppHotKeys::Modifiers::shift }, [] {});
    const auto other = hotKeys.registerHotKey(XK_b, command, [] {});
    ASSERT_TRUE(first && second && shifted && other);

    // duringWork copies the grabs from inside the work: both Ctrl+V grabs are gone, while
    // Ctrl+Shift+V and Ctrl+B stay. Afterwards both Ctrl+V grabs are back, in registration order.
    std::vector<FakeHotKeyGrabber::Key> duringWork;
    EXPECT_TRUE(hotKeys.suspendWhile(XK_v, command, [&] { duringWork = grabber.grabbed(); }));
    EXPECT_EQ(duringWork, (std::vector{ ctrlShiftV, ctrlB }));
    EXPECT_EQ(grabber.grabbed(), (std::vector{ ctrlV, ctrlV, ctrlShiftV, ctrlB }));

    // Unregistered by the work (its handler closed what owned it): not taken again.
    EXPECT_TRUE(hotKeys.suspendWhile(XK_v, command, [&] { hotKeys.unregisterHotKey(*first); }));
    // Only one Ctrl+V grab returns, because first was unregistered inside the work.
    EXPECT_EQ(grabber.grabbed(), (std::vector{ ctrlV, ctrlShiftV, ctrlB }));

    // Taken by another program meanwhile: reported, and it stays let go.
    grabber.refuse(ctrlV);
    // With Ctrl+V refused, taking it back fails and suspendWhile returns false. The remaining
    // registration stays without a grab, and the other grabs are untouched.
    EXPECT_FALSE(hotKeys.suspendWhile(XK_v, command, [] {}));
    EXPECT_EQ(grabber.grabbed(), (std::vector{ ctrlShiftV, ctrlB }));
}

} // namespace
