// The recent histories of the real program at scale 2 (QT_SCALE_FACTOR=2) on a tall screen under Xvfb with openbox,
// from a fresh start, shown through the program's command on the session bus as its shortcut shows them. CMake runs
// this program on a 2560 x 1600 screen.
#include "StoredTexts.h"
#include "TestSupport.h"
#include "e2e/DesktopDriver.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRect>

#include <csignal>
#include <sys/types.h>

using namespace std::chrono_literals;
using TestSupport::waitUntil;

namespace {

using namespace DesktopDriver;

// The panel's height in pixels at scale 2 with twelve rows: 12 rows of 41, a margin of 8 and the title bar of 33.
constexpr int twelveRowsHeight = 2 * (12 * 41 + 8 + 33);

// The display's size in pixels.
QRect screenRect()
{
    QByteArray out;
    xdotool({ QStringLiteral("getdisplaygeometry") }, &out);
    const QList<QByteArray> size = out.trimmed().split(' ');
    return QRect(0, 0, size.value(0).toInt(), size.value(1).toInt());
}

// The window manager of this display kept from answering while it lives, as a busy one is slow to: the windows
// mapped meanwhile are placed, and their sizes applied, only once it has ended. The process is the display's own
// openbox, which names itself on the root window.
class HeldWindowManager {
public:
    HeldWindowManager()
    {
        QByteArray out;
        run(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_OPENBOX_PID") }, &out);
        const QList<QByteArray> words = out.trimmed().split(' ');
        m_pid = words.size() == 3 && words[1] == "=" ? words[2].toInt() : 0;
        if (m_pid > 0 && ::kill(m_pid, SIGSTOP) != 0) {
            m_pid = 0;
        }
    }
    ~HeldWindowManager()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGCONT);
        }
    }
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;

    bool isHeld() const { return m_pid > 0; }

private:
    pid_t m_pid = 0;
};

class RecentHistoriesEndToEnd : public ::testing::Test {
protected:
    void TearDown() override { stopQuorvane(m_app); }

    // A fresh start of the program at scale 2 that lists twelve recent histories.
    void startAtScaleTwo()
    {
        freshHome({ { "recentHistoriesLimit", 12 } });
        StoreSchema::openDatabase(Persistence::shared())->write([](Database& d) {
            const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-600);
            for (int i = 0; i < 12; ++i) {
                storeTextHistory(d, QStringLiteral("recent copy %1").arg(i), start.addSecs(i));
            }
        });
        m_app = startQuorvane(QProcess::MergedChannels, { { QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2") } });
        ASSERT_TRUE(waitForMainWindow());
    }

    // Whether the program has said the line (of its trace) since it started.
    bool said(const QByteArray& line)
    {
        m_output += m_app->readAll();
        return m_output.contains(line);
    }

    QProcess* m_app = nullptr;
    QByteArray m_output;
};

} // namespace

// The panel is shown before its rows have been read, and grows when they come. Openbox places a window it has not
// been told where to put where it finds room, low on the screen if need be; when the rows come before the window
// manager has said where, the panel must still end wholly on the screen. The window manager is held until the rows
// have come, as a loaded machine's is.
TEST_F(RecentHistoriesEndToEnd, TheFirstShowingAtScaleTwoIsWhollyOnTheScreenAlsoWhenItsRowsComeBeforeItIsPlaced)
{
    startAtScaleTwo();
    const QRect screen = screenRect();
    ASSERT_GT(screen.height(), 1024) << "run on a tall screen (QUORVANE_TEST_SCREEN)";
    {
        const HeldWindowManager held;
        ASSERT_TRUE(held.isHeld());
        ASSERT_TRUE(callOnBus(QStringLiteral("ToggleRecentHistories")));
        ASSERT_TRUE(waitUntil([&] { return said("The recent histories show 12 rows"); }, 20s));
    }
    QRect frame;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QByteArray recents = visibleWindow(QStringLiteral("Recent Histories"));
            frame = recents.isEmpty() ? QRect() : geometry(recents);
            return frame.height() == twelveRowsHeight;
        },
        20s))
        << "the panel never showed its twelve rows: " << ::testing::PrintToString(frame);
    // Where the window manager has it once every move has been made.
    TestSupport::spin(1s);
    frame = geometry(visibleWindow(QStringLiteral("Recent Histories")));
    EXPECT_TRUE(screen.contains(frame)) << ::testing::PrintToString(frame) << " on "
                                        << ::testing::PrintToString(screen);
}
