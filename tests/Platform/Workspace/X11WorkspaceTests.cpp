#include "Platform/Workspace/X11Workspace.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <list>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

struct Window {
    std::unique_ptr<QProcess> process;
    QString id;

    WindowID windowID() const { return static_cast<WindowID>(id.toULongLong()); }
};

class X11WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        QDir().mkpath(applications());
    }

    void TearDown() override
    {
        for (Window& window : m_windows) {
            window.process->kill();
            window.process->waitForFinished();
        }
    }

    static QString dataHome() { return qEnvironmentVariable("XDG_DATA_HOME"); }
    static QString applications() { return dataHome() + u"/applications"_qs; }

    static void writeEntry(const QString& id, const QByteArray& keys)
    {
        QFile file(applications() + u'/' + id + u".desktop"_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\n" + keys);
    }

    // Shows a window of another program whose WM_CLASS class is `className`.
    const Window& openWindow(const QString& className)
    {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(QUORVANE_X11_TEST_CLIENT), { u"--class"_qs, className, u"--window"_qs });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return process->canReadLine(); }, 20s));
        const QString id = QString::fromLatin1(process->readLine()).section(u' ', 1).trimmed();
        m_windows.push_back({ std::move(process), id });
        return m_windows.back();
    }

    static void run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20s));
        EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << " " << arguments.join(u' ').toStdString();
    }

    // Activates the window through the window manager and waits until the workspace sees it in front.
    std::optional<RunningApplication> activate(const Window& window)
    {
        run(u"xdotool"_qs, { u"windowactivate"_qs, u"--sync"_qs, window.id });
        const qint64 pid = window.process->processId();
        TestSupport::waitUntil([&] {
            const auto front = m_workspace.frontmostApplication();
            return front && front->pid == pid;
        });
        return m_workspace.frontmostApplication();
    }

    std::list<Window> m_windows; // references to its elements stay valid
    X11Workspace m_workspace;
};

} // namespace

TEST_F(X11WorkspaceTest, FrontmostApplicationIsResolvedThroughItsDesktopEntry)
{
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(Qt::darkGreen);
    ASSERT_TRUE(QDir().mkpath(dataHome() + u"/icons/hicolor/48x48/apps"_qs));
    ASSERT_TRUE(icon.save(dataHome() + u"/icons/hicolor/48x48/apps/quorvane-probe.png"_qs));
    writeEntry(u"org.example.Probe"_qs, "Name=Probe Tool\nStartupWMClass=QuorvaneProbe\nIcon=quorvane-probe\n");
    const Window& window = openWindow(u"QuorvaneProbe"_qs);

    const std::optional<RunningApplication> front = activate(window);
    const RunningApplication expected{ u"org.example.Probe"_qs, u"Probe Tool"_qs, u"quorvane-probe"_qs,
        window.process->processId() };
    ASSERT_EQ(front, expected);
    // Drawn off the main thread, as the capture draws it.
    const ApplicationIcon::PNGDrawing drawing = m_workspace.iconPNGDrawing(*front);
    std::optional<QByteArray> png;
    std::thread([&] { png = drawing(); }).join();
    ASSERT_TRUE(png);
    EXPECT_EQ(QImage::fromData(*png, "PNG").size(), QSize(128, 128));
    EXPECT_FALSE(m_workspace.applicationIcon(u"org.example.Probe"_qs).isNull());
}

TEST_F(X11WorkspaceTest, FrontmostApplicationFollowsGtkIdExecutableOrClass)
{
    writeEntry(u"org.example.GtkProbe"_qs, "Name=Gtk Probe\n");
    writeEntry(u"org.example.ExecProbe"_qs, "Name=Exec Probe\nExec=" QUORVANE_X11_TEST_CLIENT " --window\n");

    const Window& gtk = openWindow(u"GtkWindowClass"_qs);
    run(u"xprop"_qs,
        { u"-id"_qs, gtk.id, u"-f"_qs, u"_GTK_APPLICATION_ID"_qs, u"8u"_qs, u"-set"_qs, u"_GTK_APPLICATION_ID"_qs,
            u"org.example.GtkProbe"_qs });
    EXPECT_EQ(activate(gtk)->bundleIdentifier, u"org.example.GtkProbe"_qs);

    EXPECT_EQ(activate(openWindow(u"AnyClass"_qs))->bundleIdentifier, u"org.example.ExecProbe"_qs);

    QFile::remove(applications() + u"/org.example.ExecProbe.desktop"_qs);
    const std::optional<RunningApplication> unlisted = activate(openWindow(u"UnlistedProbe"_qs));
    ASSERT_TRUE(unlisted);
    EXPECT_EQ(unlisted->bundleIdentifier, u"UnlistedProbe"_qs);
    EXPECT_EQ(unlisted->localizedName, u"UnlistedProbe"_qs);
}

// The window in front is asked about its program once while it stays in front, but its desktop entry is looked up
// on every question, and another window in front is asked afresh.
TEST_F(X11WorkspaceTest, TheFrontWindowIsNamedByItsCurrentEntryAndAnotherWindowAfresh)
{
    const Window& first = openWindow(u"LateEntryProbe"_qs);
    EXPECT_EQ(activate(first)->bundleIdentifier, u"LateEntryProbe"_qs);
    writeEntry(u"org.example.LateEntry"_qs, "Name=Late Entry\nStartupWMClass=LateEntryProbe\n");
    EXPECT_EQ(m_workspace.frontmostApplication()->bundleIdentifier, u"org.example.LateEntry"_qs);

    const Window& second = openWindow(u"OtherProbe"_qs);
    EXPECT_EQ(activate(second)->bundleIdentifier, u"OtherProbe"_qs);
    const std::optional<RunningApplication> again = activate(first);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bundleIdentifier, u"org.example.LateEntry"_qs);
    EXPECT_EQ(again->pid, first.process->processId());
}

// What owns the clipboard is a process: known by its windows as the front window is, else by the program
// it runs, as for a tray program or a command-line tool serving the clipboard.
TEST_F(X11WorkspaceTest, AProcessIsKnownByItsWindowsElseByItsExecutable)
{
    writeEntry(u"org.example.Probe"_qs, "Name=Probe Tool\nStartupWMClass=QuorvaneProbe\n");
    writeEntry(u"org.example.ExecProbe"_qs, "Name=Exec Probe\nExec=" QUORVANE_X11_TEST_CLIENT " --offer\n");
    const Window& window = openWindow(u"QuorvaneProbe"_qs);
    activate(window);
    const qint64 shown = window.process->processId();
    EXPECT_EQ(m_workspace.applicationOfProcess(shown),
        (RunningApplication{ u"org.example.Probe"_qs, u"Probe Tool"_qs, QString(), shown }));

    QProcess windowless;
    windowless.start(QStringLiteral(QUORVANE_X11_TEST_CLIENT), QStringList());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return windowless.canReadLine(); }, 20s));
    const qint64 tool = windowless.processId();
    const std::optional<RunningApplication> toolApplication = m_workspace.applicationOfProcess(tool);
    windowless.kill();
    windowless.waitForFinished();
    ASSERT_TRUE(toolApplication);
    EXPECT_EQ(toolApplication->bundleIdentifier, u"org.example.ExecProbe"_qs);

    EXPECT_FALSE(m_workspace.applicationOfProcess(tool)); // gone
    EXPECT_FALSE(m_workspace.applicationOfProcess(0));
}

TEST_F(X11WorkspaceTest, RunningApplicationsListEachApplicationOnce)
{
    writeEntry(u"org.example.Probe"_qs, "Name=Probe Tool\nStartupWMClass=QuorvaneProbe\n");
    const Window& first = openWindow(u"QuorvaneProbe"_qs);
    const Window& other = openWindow(u"UnlistedProbe"_qs);
    openWindow(u"QuorvaneProbe"_qs);
    activate(first);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_workspace.runningApplications().size() >= 2; }));

    QStringList identifiers;
    for (const RunningApplication& application : m_workspace.runningApplications()) {
        identifiers.append(application.bundleIdentifier);
    }
    EXPECT_EQ(identifiers, (QStringList{ u"org.example.Probe"_qs, u"UnlistedProbe"_qs }));
    EXPECT_NE(other.process->processId(), 0);
}

TEST_F(X11WorkspaceTest, AnotherWindowIsActivatedOnRequestAndReportedActive)
{
    const Window& first = openWindow(u"FirstProbe"_qs);
    const Window& second = openWindow(u"SecondProbe"_qs);
    const WindowID firstID = first.windowID();
    const WindowID secondID = second.windowID();
    activate(first);
    ASSERT_EQ(m_workspace.activeWindow(), firstID);
    EXPECT_TRUE(m_workspace.isActiveWindow(firstID));
    EXPECT_FALSE(m_workspace.isActiveWindow(secondID));

    ASSERT_TRUE(m_workspace.activateWindow(secondID));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return m_workspace.isActiveWindow(secondID); }));
    EXPECT_EQ(m_workspace.frontmostApplication()->pid, second.process->processId());

    EXPECT_FALSE(m_workspace.activateWindow(0x7ffffff0)); // no such window
    EXPECT_FALSE(m_workspace.activateWindow(0));
}

// Each recorded copy asks for the front application. While the active window is followed, the window found in front
// is known to stay there until a change is heard, and the display is not asked again; a change is named at once.
TEST_F(X11WorkspaceTest, WhileTheActiveWindowIsFollowedTheFrontApplicationIsKnownWithoutAskingTheDisplay)
{
    writeEntry(u"org.example.First"_qs, "Name=First\nExec=first\nStartupWMClass=FirstProbe\n");
    writeEntry(u"org.example.Second"_qs, "Name=Second\nExec=second\nStartupWMClass=SecondProbe\n");
    const Window& first = openWindow(u"FirstProbe"_qs);
    const Window& second = openWindow(u"SecondProbe"_qs);
    QObject context;
    QList<WindowID> reported;
    m_workspace.watchActiveWindow(
        &context, [&](std::optional<WindowID> window) { reported.append(window.value_or(0)); });
    ASSERT_EQ(activate(first)->bundleIdentifier, u"org.example.First"_qs);

    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    ASSERT_NE(connection, nullptr);
    const unsigned before = xcb_no_operation(connection).sequence;
    const auto front = m_workspace.frontmostApplication();
    const unsigned after = xcb_no_operation(connection).sequence;
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier, u"org.example.First"_qs);
    EXPECT_EQ(front->pid, first.process->processId());
    EXPECT_EQ(after - before, 1U) << "the display was asked";

    reported.clear();
    ASSERT_EQ(QProcess::execute(u"xdotool"_qs, { u"windowactivate"_qs, u"--sync"_qs, second.id }), 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reported.contains(second.windowID()); }));
    const auto next = m_workspace.frontmostApplication();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->bundleIdentifier, u"org.example.Second"_qs);
    EXPECT_EQ(next->pid, second.process->processId());
}

// The user may pass through another window in less time than the main thread is busy for. Every change is still
// reported, in order, each with the window it made active, although the main thread handles none of them until
// both are over.
TEST_F(X11WorkspaceTest, EveryActiveWindowIsReportedInOrderAlsoWhenTheMainThreadWasBusyMeanwhile)
{
    const Window& first = openWindow(u"FirstProbe"_qs);
    const Window& second = openWindow(u"SecondProbe"_qs);
    activate(second);
    QObject context;
    QList<WindowID> reported;
    m_workspace.watchActiveWindow(&context, [&](std::optional<WindowID> window) {
        // The window manager may report none between two windows, and a window more than once.
        if (window && (reported.isEmpty() || reported.constLast() != *window)) {
            reported.append(*window);
        }
    });

    // Waits for the window manager without running the main thread's event loop.
    for (const Window* window : { &first, &second }) {
        ASSERT_EQ(QProcess::execute(u"xdotool"_qs, { u"windowactivate"_qs, u"--sync"_qs, window->id }), 0);
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reported.contains(second.windowID()); }));
    EXPECT_EQ(reported, (QList<WindowID>{ first.windowID(), second.windowID() }));
}
