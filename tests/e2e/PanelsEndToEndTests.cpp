// The paste stack and the recent histories of the real program under Xvfb with openbox: copies made with
// xclip, Ctrl+V typed on the display's own keyboard into another program's text field (zenity), and the
// pointer moved into the hot corner with xdotool, as a user would.
#include "StoredTexts.h"
#include "TestSupport.h"
#include "e2e/DesktopDriver.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRect>

#include <X11/keysym.h>

using namespace std::chrono_literals;
using TestSupport::waitUntil;

namespace {

using namespace DesktopDriver;

// One running program serves both cases: it starts once in a fresh home with the hot corner turned
// on and stops after the last case, so what one case copies is still stored in the next.
class PanelsEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        freshHome({ { "recentHistoriesHotCornerEnabled", true }, { "recentHistoriesHotCornerPosition", 2 } });
        // ForwardedChannels sends the program's output straight to the test's own output, so
        // nothing here reads it back.
        s_app = startQuorvane(QProcess::ForwardedChannels);
        waitForMainWindow();
    }

    static void TearDownTestSuite() { stopQuorvane(s_app); }

    static inline QProcess* s_app = nullptr;
};

} // namespace

TEST_F(PanelsEndToEnd, TheStackPastesThreeCopiesInOrderWithCtrlVAndGivesCtrlVBackWhenClosed)
{
    PhysicalKeyboard keyboard;
    ASSERT_TRUE(keyboard.isValid()) << "no non-XTest keyboard on this display";
    TextField field(QStringLiteral("QuorvaneStackTarget"));
    ASSERT_TRUE(field.waitUntilActive()) << "zenity never got the focus";

    ASSERT_TRUE(callOnBus(QStringLiteral("TogglePasteStack")));
    ASSERT_TRUE(waitUntil([] { return !visibleWindow(QStringLiteral("Paste Stack")).isEmpty(); }, 10s));
    // The pause gives the stack time to take the focus if it were going to, so the check below can
    // catch it.
    TestSupport::spin(500ms);
    EXPECT_TRUE(field.isActive()) << "the stack took the focus";

    for (const char* text : { "first", "second", "third" }) {
        ASSERT_TRUE(copyAndWaitUntilRecorded(QString::fromLatin1(text))) << text;
    }
    // Each Ctrl+V must paste the next item in copy order; the expected text at the end depends on
    // that order.
    for (int i = 0; i < 3; ++i) {
        keyboard.tap(XK_v, { XK_Control_L });
        TestSupport::spin(800ms); // the field fetches the clipboard before the next item replaces it
    }

    // With the stack closed, Ctrl+V should paste the clipboard as it is, so "fourth" is simply
    // added after "third".
    ASSERT_TRUE(callOnBus(QStringLiteral("TogglePasteStack")));
    ASSERT_TRUE(waitUntil([] { return visibleWindow(QStringLiteral("Paste Stack")).isEmpty(); }, 10s));
    ASSERT_TRUE(copyAndWaitUntilRecorded(QStringLiteral("fourth")));
    keyboard.tap(XK_v, { XK_Control_L });
    TestSupport::spin(800ms);

    EXPECT_EQ(field.submit(keyboard), "firstsecondthirdfourth");
}

TEST_F(PanelsEndToEnd, TheHotCornerShowsTheRecentHistoriesAndAClickPastesIntoTheActiveField)
{
    PhysicalKeyboard keyboard;
    ASSERT_TRUE(keyboard.isValid());
    TextField field(QStringLiteral("QuorvaneRecentsTarget"));
    ASSERT_TRUE(field.waitUntilActive()) << "zenity never got the focus";
    ASSERT_TRUE(copyAndWaitUntilRecorded(QStringLiteral("the latest copy")));

    ASSERT_TRUE(callOnBus(QStringLiteral("ToggleRecentHistories")));
    // Parked beyond the right edge: only the handle shows.
    ASSERT_TRUE(waitUntil([] { return !visibleWindow(QStringLiteral("Recent Histories Hot Corner")).isEmpty(); }, 10s));
    EXPECT_TRUE(visibleWindow(QStringLiteral("Recent Histories")).isEmpty());
    QByteArray displayGeometry;
    // xdotool prints "width height", for example "1280 1024". A missing or bad field becomes 0
    // through value() and toInt(), and the check on width stops the case there.
    ASSERT_TRUE(xdotool({ QStringLiteral("getdisplaygeometry") }, &displayGeometry));
    const QList<QByteArray> display = displayGeometry.trimmed().split(' ');
    const int width = display.value(0).toInt();
    const int height = display.value(1).toInt();
    ASSERT_GT(width, 0);

    // The pointer goes on the last column at half the height, for example (1279, 512). This is the
    // edge the panel is expected to slide in from.
    xdotool({ QStringLiteral("mousemove"), QString::number(width - 1), QString::number(height / 2) });
    QByteArray recents;
    QRect frame;
    ASSERT_TRUE(waitUntil(
        [&] {
            recents = visibleWindow(QStringLiteral("Recent Histories"));
            frame = recents.isEmpty() ? QRect() : geometry(recents);
            // QRect::right() is x + width - 1, so the panel has fully slid in only when it touches
            // the display's last column.
            return !recents.isEmpty() && frame.right() == width - 1;
        },
        10s))
        << "the panel did not slide in at the right edge";
    EXPECT_TRUE(field.isActive());

    // The first row, under the title bar.
    xdotool({ QStringLiteral("mousemove"), QString::number(frame.center().x()), QString::number(frame.top() + 33 + 20),
        QStringLiteral("click"), QStringLiteral("1") });
    TestSupport::spin(800ms);
    EXPECT_TRUE(field.isActive()) << "the panel took the focus";
    // After a paste the panel must still be shown, and the field must still have the keyboard.
    EXPECT_FALSE(visibleWindow(QStringLiteral("Recent Histories")).isEmpty()) << "the panel stays after a paste";
    EXPECT_EQ(field.submit(keyboard), "the latest copy");
}
