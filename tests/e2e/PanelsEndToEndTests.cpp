// The paste stack and the recent histories of the real program under Xvfb with openbox: copies made with
// xclip, Ctrl+V typed on the display's own keyboard into another program's text field (zenity), and the
// pointer moved into the hot corner with xdotool, as a user would.
#include "Core/AppPaths.h"
#include "Database/DatabasePool.h"
#include "PhysicalKeyboard.h"
#include "Store/History/History.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRect>
#include <QSettings>

#include <X11/keysym.h>

using namespace std::chrono_literals;
using TestSupport::waitUntil;

namespace {

std::optional<QByteArray> run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        return std::nullopt;
    }
    if (!input.isNull()) {
        process.write(input);
    }
    process.closeWriteChannel();
    // xclip leaves a child behind to serve the selection; its own process ends at once.
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20s)
        || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

QByteArray xdotool(const QStringList& arguments)
{
    return run(QStringLiteral("xdotool"), arguments).value_or(QByteArray()).trimmed();
}

bool copyWithXclip(const QString& text)
{
    return run(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i") }, text.toUtf8())
        .has_value();
}

// The first visible window with exactly that title; empty when there is none.
QByteArray visibleWindow(const QString& title)
{
    return xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                       QLatin1Char('^') + title + QLatin1Char('$') })
        .split('\n')
        .value(0);
}

QByteArray activeTitle()
{
    return xdotool({ QStringLiteral("getactivewindow"), QStringLiteral("getwindowname") });
}

// Where a window is on the screen.
QRect windowGeometry(const QByteArray& window)
{
    const QByteArray shell
        = xdotool({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::fromLatin1(window) });
    QRect frame;
    for (const QByteArray& line : shell.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        const int value = pair.value(1).toInt();
        if (pair.value(0) == "X") {
            frame.moveLeft(value);
        } else if (pair.value(0) == "Y") {
            frame.moveTop(value);
        } else if (pair.value(0) == "WIDTH") {
            frame.setWidth(value);
        } else if (pair.value(0) == "HEIGHT") {
            frame.setHeight(value);
        }
    }
    return frame;
}

bool callOnBus(const QString& method)
{
    return run(QStringLiteral("dbus-send"),
        { QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=com.quorvane.Quorvane"),
            QStringLiteral("/com/quorvane/Quorvane"), QStringLiteral("com.quorvane.Quorvane.") + method })
        .has_value();
}

// Another program's text field, active, whose text zenity prints when Return is typed.
class TextField {
public:
    explicit TextField(const QString& title)
        : m_title(title.toUtf8())
    {
        m_process.start(QStringLiteral("zenity"), { QStringLiteral("--entry"), QStringLiteral("--title=") + title });
    }
    ~TextField()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    bool waitUntilActive() const
    {
        return waitUntil([&] { return activeTitle() == m_title; }, 15s);
    }
    bool isActive() const { return activeTitle() == m_title; }
    // Return, then what zenity printed.
    QByteArray submit(PhysicalKeyboard& keyboard)
    {
        keyboard.tap(XK_Return);
        waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, 10s);
        return m_process.readAllStandardOutput().trimmed();
    }

private:
    QByteArray m_title;
    QProcess m_process;
};

class PanelsEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TestSupport::resetUserFolders();
        QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("isFirstLaunch"), false);
        settings.setValue(QStringLiteral("recentHistoriesHotCornerEnabled"), true);
        settings.setValue(QStringLiteral("recentHistoriesHotCornerPosition"), 2);
        settings.sync();
        s_app = new QProcess;
        s_app->setProcessChannelMode(QProcess::ForwardedChannels);
        s_app->start(QStringLiteral(QUORVANE_EXECUTABLE), {});
        s_app->waitForStarted(10000);
        waitUntil([] { return !visibleWindow(QStringLiteral("All — .*")).isEmpty(); }, 20s); // the main window
    }

    static void TearDownTestSuite()
    {
        s_app->terminate();
        s_app->waitForFinished(5000);
        delete s_app;
    }

    static std::shared_ptr<DatabasePool> database()
    {
        static auto db = DatabasePool::open(Persistence::shared().databasePath());
        return db;
    }

    // Copies the text with xclip and waits until the program recorded it. The paste stack's monitor looks
    // at the clipboard as often as the main one, on its own beat, so it is given one more of its ticks.
    static bool copyAndWaitUntilRecorded(const QString& text)
    {
        if (!copyWithXclip(text)) {
            return false;
        }
        const bool recorded = waitUntil(
            [&] {
                return database()->read([&](Database& db) {
                    return fetchCount(
                               db, Request(History::table()).filter(History::TableColumns::title == SqlValue(text)))
                               .value_or(0)
                        > 0;
                });
            },
            10s);
        TestSupport::spin(700ms);
        return recorded;
    }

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
    TestSupport::spin(500ms);
    EXPECT_TRUE(field.isActive()) << "the stack took the focus";

    for (const char* text : { "first", "second", "third" }) {
        ASSERT_TRUE(copyAndWaitUntilRecorded(QString::fromLatin1(text))) << text;
    }
    for (int i = 0; i < 3; ++i) {
        keyboard.tap(XK_v, { XK_Control_L });
        TestSupport::spin(800ms); // the field fetches the clipboard before the next item replaces it
    }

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
    const QList<QByteArray> display = xdotool({ QStringLiteral("getdisplaygeometry") }).split(' ');
    const int width = display.value(0).toInt();
    const int height = display.value(1).toInt();
    ASSERT_GT(width, 0);

    xdotool({ QStringLiteral("mousemove"), QString::number(width - 1), QString::number(height / 2) });
    QByteArray recents;
    QRect frame;
    ASSERT_TRUE(waitUntil(
        [&] {
            recents = visibleWindow(QStringLiteral("Recent Histories"));
            frame = recents.isEmpty() ? QRect() : windowGeometry(recents);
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
    EXPECT_FALSE(visibleWindow(QStringLiteral("Recent Histories")).isEmpty()) << "the panel stays after a paste";
    EXPECT_EQ(field.submit(keyboard), "the latest copy");
}
