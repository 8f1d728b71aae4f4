// Starts the real program on a fresh user folder under Xvfb with openbox and a private session bus, and
// drives its tutorial and settings window from the keyboard with xdotool, as a user would.
#include "Core/AppPaths.h"
#include "TestSupport.h"
#include "e2e/DesktopDriver.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

using namespace std::chrono_literals;

namespace {

using DesktopDriver::visibleWindow;
using TestSupport::runProgram;

bool waitForWindow(const QString& title)
{
    return TestSupport::waitUntil([&] { return !visibleWindow(title).isEmpty(); }, 20s);
}

// Makes the window active and types into it, one xdotool call per key (a combination is one key).
bool typeInto(const QString& title, const QStringList& keys)
{
    const QByteArray window = visibleWindow(title);
    if (window.isEmpty()
        || !runProgram(QStringLiteral("xdotool"),
            { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(window) })) {
        return false;
    }
    for (const QString& key : keys) {
        TestSupport::spin(300ms); // the program reacts to each key before the next one comes
        if (!runProgram(QStringLiteral("xdotool"), { QStringLiteral("key"), key })) {
            return false;
        }
    }
    return true;
}

QString setting(const QString& name)
{
    return QSettings(AppPaths::settingsFile(), QSettings::IniFormat).value(name).toString();
}

QString autostartEntry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/com.quorvane.Quorvane.desktop");
}

// Each case starts the program afresh on a user folder whose tutorial has been seen.
class SettingsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        DesktopDriver::freshHome();
        start();
        ASSERT_TRUE(DesktopDriver::waitForMainWindow()) << s_app->readAll().toStdString();
    }

    void TearDown() override { DesktopDriver::stopQuorvane(s_app); }

    static void start() { s_app = DesktopDriver::startQuorvane(); }

    // A second start hands the link to the running program over the session bus.
    static bool openLink(const QString& link) { return runProgram(QStringLiteral(QUORVANE_EXECUTABLE), { link }); }

    static inline QProcess* s_app = nullptr;
};

// The program's first start, on a user folder with nothing in it.
class FirstLaunchEndToEnd : public SettingsEndToEnd {
protected:
    void SetUp() override
    {
        DesktopDriver::freshHome();
        QFile::remove(AppPaths::settingsFile());
        start();
    }
};

} // namespace

TEST_F(FirstLaunchEndToEnd, ShowsTheTutorialAndReturnStarts)
{
    ASSERT_TRUE(waitForWindow(QStringLiteral("Welcome to Quorvane")));
    ASSERT_TRUE(typeInto(QStringLiteral("Welcome to Quorvane"), { QStringLiteral("Return") }));
    EXPECT_TRUE(waitForWindow(QStringLiteral("All — .*"))); // the main window, titled after its list
    EXPECT_TRUE(TestSupport::waitUntil([] { return setting(QStringLiteral("isFirstLaunch")) == u"false"; }, 5s));
}

TEST_F(SettingsEndToEnd, AShortcutRecordedInTheShortcutsPaneOpensThePasteList)
{
    ASSERT_TRUE(openLink(QStringLiteral("quorvane://settings/shortcuts")));
    ASSERT_TRUE(waitForWindow(QStringLiteral("Shortcuts")));
    // Tab from the sidebar reaches the first recorder, "Show Paste List"; Space starts listening.
    ASSERT_TRUE(typeInto(
        QStringLiteral("Shortcuts"), { QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("ctrl+alt+p") }));
    ASSERT_TRUE(TestSupport::waitUntil(
        [] { return setting(QStringLiteral("GlobalShortcuts/showPasteList")) == u"Ctrl+Alt+P"; }, 5s));
    EXPECT_TRUE(visibleWindow(QStringLiteral("Paste List")).isEmpty());

    TestSupport::spin(300ms);
    ASSERT_TRUE(runProgram(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("ctrl+alt+p") }));
    EXPECT_TRUE(waitForWindow(QStringLiteral("Paste List")));
}

TEST_F(SettingsEndToEnd, LaunchAtLoginWritesAndRemovesTheAutostartEntry)
{
    ASSERT_FALSE(QFile::exists(autostartEntry()));
    ASSERT_TRUE(openLink(QStringLiteral("quorvane://settings/general")));
    ASSERT_TRUE(waitForWindow(QStringLiteral("General")));
    // The first control of the General pane (keyboard access is there, so its row is hidden).
    ASSERT_TRUE(typeInto(QStringLiteral("General"), { QStringLiteral("Tab"), QStringLiteral("space") }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return QFile::exists(autostartEntry()); }, 5s));
    QFile entry(autostartEntry());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("--login-item"));

    ASSERT_TRUE(typeInto(QStringLiteral("General"), { QStringLiteral("space") }));
    EXPECT_TRUE(TestSupport::waitUntil([] { return !QFile::exists(autostartEntry()); }, 5s));
}

namespace {

// Where the window stands on the screen, as the X server has it; none when it cannot be told.
std::optional<QPoint> windowPosition(const QByteArray& window)
{
    QByteArray out;
    if (!runProgram(QStringLiteral("xdotool"),
            { QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::fromLatin1(window) }, &out)) {
        return std::nullopt;
    }
    QPoint position;
    int found = 0;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("X=")) {
            position.setX(line.mid(2).toInt());
            ++found;
        } else if (line.startsWith("Y=")) {
            position.setY(line.mid(2).toInt());
            ++found;
        }
    }
    return found == 2 ? std::optional(position) : std::nullopt;
}

} // namespace

// The window manager would place a window mapped again as a new one (openbox: where it fits best).
TEST_F(SettingsEndToEnd, TheWindowReopensWhereItWasClosed)
{
    ASSERT_TRUE(openLink(QStringLiteral("quorvane://settings/about")));
    ASSERT_TRUE(waitForWindow(QStringLiteral("About")));
    const QByteArray window = visibleWindow(QStringLiteral("About"));
    ASSERT_TRUE(runProgram(QStringLiteral("xdotool"),
        { QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::fromLatin1(window), QStringLiteral("333"),
            QStringLiteral("222") }));
    std::optional<QPoint> moved;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            moved = windowPosition(window);
            return moved && moved->x() > 300;
        },
        5s));
    TestSupport::spin(500ms); // the program learns where the window is from the window manager
    ASSERT_TRUE(typeInto(QStringLiteral("About"), { QStringLiteral("ctrl+w") }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return visibleWindow(QStringLiteral("About")).isEmpty(); }, 5s));

    ASSERT_TRUE(openLink(QStringLiteral("quorvane://settings/about")));
    ASSERT_TRUE(waitForWindow(QStringLiteral("About")));
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return windowPosition(visibleWindow(QStringLiteral("About"))) == moved; }, 5s))
        << "reopened at " << windowPosition(visibleWindow(QStringLiteral("About"))).value_or(QPoint()).x();
}
