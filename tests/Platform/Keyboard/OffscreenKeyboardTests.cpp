// The X11 facilities on a platform without X11, and the pure parts they share.
#include "Platform/HotKeys/X11HotKeyGrabber.h"
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/FakeKeyMonitor.h"
#include "Platform/Keyboard/QtKeySymbols.h"
#include "Platform/Keyboard/X11AccessibilityProbe.h"
#include "Platform/Keyboard/X11KeyEventPoster.h"
#include "Platform/Keyboard/X11KeyMonitor.h"

#include <gtest/gtest.h>

namespace {

TEST(OffscreenKeyboard, EveryFacilityFailsCleanlyWithoutADisplay)
{
    X11HotKeyGrabber grabber;
    int calls = 0;
    EXPECT_FALSE(grabber.grab(0x76, Qt::ControlModifier, [&] { ++calls; }, {}));
    EXPECT_FALSE(grabber.resume(1));
    grabber.ungrab(1);

    EXPECT_FALSE(X11KeyEventPoster().postKeyPress(0x76, Qt::ControlModifier));

    X11KeyMonitor monitor;
    EXPECT_FALSE(monitor.start([&](const KeyEvent&) { ++calls; }));
    monitor.stop();

    EXPECT_FALSE(X11AccessibilityProbe().isTrusted());
    EXPECT_EQ(calls, 0);
}

TEST(KeyboardFakes, RecordWhatTheyAreAskedAndDeliverOnlyWhileStarted)
{
    FakeKeyEventPoster poster;
    EXPECT_TRUE(poster.postKeyPress(0x76, Qt::ControlModifier));
    poster.setFailing(true);
    EXPECT_FALSE(poster.postKeyPress(0xff08, Qt::NoModifier));
    const std::vector<FakeKeyEventPoster::Press> expected{ { 0x76, Qt::ControlModifier }, { 0xff08, Qt::NoModifier } };
    EXPECT_EQ(poster.posted(), expected);

    FakeKeyMonitor monitor;
    int keys = 0;
    monitor.type(KeyEvent{});
    monitor.setStartResult(false);
    EXPECT_FALSE(monitor.start([&](const KeyEvent&) { ++keys; }));
    monitor.type(KeyEvent{});
    monitor.setStartResult(true);
    EXPECT_TRUE(monitor.start([&](const KeyEvent&) { ++keys; }));
    monitor.type(KeyEvent{});
    monitor.stop();
    monitor.type(KeyEvent{});
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(monitor.startCount(), 2);
}

TEST(QtKeySymbols, TranslatesRecordedKeysToTheirUnshiftedKeysyms)
{
    const struct {
        int key;
        std::optional<quint32> keysym;
    } cases[] = {
        { Qt::Key_V, 0x76 },
        { Qt::Key_Z, 0x7a },
        { Qt::Key_5, 0x35 },
        { Qt::Key_Exclam, 0x21 },
        { Qt::Key_Space, 0x20 },
        { Qt::Key_AsciiTilde, 0x7e },
        { Qt::Key_Adiaeresis, 0xe4 },
        { Qt::Key_F1, 0xffbe },
        { Qt::Key_F12, 0xffc9 },
        { Qt::Key_Return, 0xff0d },
        { Qt::Key_Backspace, 0xff08 },
        { Qt::Key_Delete, 0xffff },
        { Qt::Key_PageDown, 0xff56 },
        { Qt::Key_Shift, std::nullopt },
        { Qt::Key_Control, std::nullopt },
        { Qt::Key_VolumeUp, std::nullopt },
        { Qt::Key_unknown, std::nullopt },
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(QtKeySymbols::keysymForKey(testCase.key), testCase.keysym) << std::hex << testCase.key;
    }
}

} // namespace
