#pragma once

#include "Core/AppPaths.h"
#include "PhysicalKeyboard.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <X11/keysym.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <utility>

// What an end-to-end test does on the desktop as a user would, through xdotool: find, activate and measure
// windows, and press keys one after the other.
namespace DesktopDriver {

using namespace std::chrono_literals;

// Runs a program to its end (20 s at most), `input` on its standard input; true when it exited with status 0.
// Its output goes to `output`.
inline bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr,
    const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        return false;
    }
    if (!input.isNull()) {
        process.write(input);
    }
    process.closeWriteChannel();
    // xclip leaves a child behind to serve the selection; its own process ends at once.
    const bool finished = TestSupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20s);
    if (output) {
        *output = process.readAllStandardOutput();
    }
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline bool xdotool(const QStringList& arguments, QByteArray* output = nullptr)
{
    return run(QStringLiteral("xdotool"), arguments, output);
}

// The first visible window whose whole title matches the pattern; empty when none.
inline QByteArray visibleWindow(const QString& title)
{
    QByteArray out;
    xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QLatin1Char('^') + title + QLatin1Char('$') },
        &out);
    return out.trimmed().split('\n').value(0);
}

// The title of the window the window manager has made active.
inline QByteArray activeTitle()
{
    QByteArray out;
    xdotool({ QStringLiteral("getactivewindow"), QStringLiteral("getwindowname") }, &out);
    return out.trimmed();
}

// Waits until the window manager has made active a window whose whole title matches the pattern.
inline bool waitUntilActive(const QString& pattern, std::chrono::milliseconds timeout = 15s)
{
    const QRegularExpression title(QLatin1Char('^') + pattern + QLatin1Char('$'));
    return TestSupport::waitUntil([&] { return title.match(QString::fromUtf8(activeTitle())).hasMatch(); }, timeout);
}

inline bool activate(const QByteArray& window)
{
    return !window.isEmpty()
        && xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(window) });
}

// One key, or one combination, as xdotool names it, into the active window once the program has answered the one
// before.
inline bool key(const QString& name)
{
    TestSupport::spin(300ms);
    return xdotool({ QStringLiteral("key"), name });
}

// Types into the active window, one key (or combination) at a time, as a user does.
inline bool typeKeys(const QStringList& keys)
{
    for (const QString& name : keys) {
        if (!key(name)) {
            return false;
        }
    }
    TestSupport::spin(300ms);
    return true;
}

// Copies the text to the clipboard as another program does.
inline bool copyWithXclip(const QString& text)
{
    return run(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i") }, nullptr, text.toUtf8());
}

// Calls a method of the program's command interface on the session bus.
inline bool callOnBus(const QString& method, const QStringList& arguments = {})
{
    return run(QStringLiteral("dbus-send"),
        QStringList{ QStringLiteral("--session"), QStringLiteral("--print-reply"),
            QStringLiteral("--dest=com.quorvane.Quorvane"), QStringLiteral("/com/quorvane/Quorvane"),
            QStringLiteral("com.quorvane.Quorvane.") + method }
            + arguments);
}

// The window's position and size on screen.
inline QRect geometry(const QByteArray& window)
{
    QByteArray out;
    xdotool({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::fromLatin1(window) }, &out);
    QHash<QString, int> values;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() == 2) {
            values.insert(QString::fromLatin1(pair[0]), pair[1].toInt());
        }
    }
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
        values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

// Another program's text field (zenity's entry dialog), active once the window manager has shown it; zenity prints
// its text when Return is typed.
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
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;

    bool waitUntilActive() const
    {
        return TestSupport::waitUntil([&] { return activeTitle() == m_title; }, 30s);
    }
    bool isActive() const { return activeTitle() == m_title; }
    // Return on the display's own keyboard, then what zenity printed.
    QByteArray submit(PhysicalKeyboard& keyboard)
    {
        keyboard.tap(XK_Return);
        TestSupport::waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, 10s);
        return m_process.readAllStandardOutput().trimmed();
    }

private:
    QByteArray m_title;
    QProcess m_process;
};

// XTerm running a shell that reads one line, active once the window manager has shown it. XTerm binds no key to
// the clipboard: programs paste there with Shift+Insert, which reads PRIMARY.
class TerminalLine {
public:
    explicit TerminalLine(const QString& title)
        : m_title(title.toUtf8())
    {
        m_path = m_folder.filePath(QStringLiteral("line"));
        m_process.start(QStringLiteral("xterm"),
            { QStringLiteral("-title"), title, QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("IFS= read -r line && printf %s \"$line\" > \"$0\""), m_path });
    }
    ~TerminalLine()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    TerminalLine(const TerminalLine&) = delete;
    TerminalLine& operator=(const TerminalLine&) = delete;

    bool waitUntilActive(std::chrono::milliseconds timeout = 30s) const
    {
        return TestSupport::waitUntil([&] { return activeTitle() == m_title; }, timeout);
    }
    // Return on the display's own keyboard, then the line the shell read; none when it read none.
    std::optional<QByteArray> submit(PhysicalKeyboard& keyboard)
    {
        keyboard.tap(XK_Return);
        if (!TestSupport::waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, 10s)) {
            return std::nullopt;
        }
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
    }

private:
    QByteArray m_title;
    QTemporaryDir m_folder;
    QString m_path;
    QProcess m_process;
};

// Lets go of every modifier on both keyboards of the display, XTest's and its own: one an earlier case left down
// (a program that pressed it again while the test held it) would change the keys and clicks that follow.
inline void letGoOfModifiers()
{
    const std::pair<quint32, const char*> modifiers[] = { { XK_Control_L, "Control_L" }, { XK_Control_R, "Control_R" },
        { XK_Alt_L, "Alt_L" }, { XK_Alt_R, "Alt_R" }, { XK_Shift_L, "Shift_L" }, { XK_Shift_R, "Shift_R" },
        { XK_Super_L, "Super_L" }, { XK_Super_R, "Super_R" } };
    QStringList arguments{ QStringLiteral("keyup") };
    PhysicalKeyboard keyboard;
    for (const auto& [keysym, name] : modifiers) {
        arguments.append(QString::fromLatin1(name));
        if (keyboard.isValid()) {
            keyboard.release(keysym);
        }
    }
    run(QStringLiteral("xdotool"), arguments);
}

// A fresh home for the program: the user's folders emptied and a settings file that holds these values, beside the
// first-launch tutorial already seen. The desktop is fresh too: no modifier down, and the clipboard emptied, as what
// an earlier case copied (xclip serves it on after the case ends) would be recorded by the program's first look.
inline void freshHome(std::initializer_list<std::pair<const char*, QVariant>> values = {})
{
    letGoOfModifiers();
    QGuiApplication::clipboard()->clear();
    TestSupport::resetUserFolders();
    QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("isFirstLaunch"), false);
    for (const auto& [name, value] : values) {
        settings.setValue(QLatin1String(name), value);
    }
    settings.sync();
}

#ifdef QUORVANE_EXECUTABLE
// Starts the program under test, its output and errors merged (or as `channels` says), with its trace lines on: the
// lists say what they select, where their rows are and how many rows they show. `variables` are added to its
// environment (QT_SCALE_FACTOR, say). The caller owns it; stopQuorvane ends it.
inline QProcess* startQuorvane(QProcess::ProcessChannelMode channels = QProcess::MergedChannels,
    const QList<std::pair<QString, QString>>& variables = {})
{
    auto* app = new QProcess;
    app->setProcessChannelMode(channels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.trace=true"));
    for (const auto& [name, value] : variables) {
        environment.insert(name, value);
    }
    app->setProcessEnvironment(environment);
    app->start(QStringLiteral(QUORVANE_EXECUTABLE), {});
    app->waitForStarted(10000);
    return app;
}

// Waits (20 s at most) until the program shows its main window, whose title names the list it shows and how many
// items that holds.
inline bool waitForMainWindow(const QString& title = QStringLiteral("All — .*"))
{
    return TestSupport::waitUntil([&] { return !visibleWindow(title).isEmpty(); }, 20s);
}

// Where the program, started traced with its output read into `output`, said a list's rows ("Sidebar", "Snippet")
// begin inside the main window; none when it has not said so within 10 seconds.
inline std::optional<QPoint> rowsOrigin(QProcess& app, QByteArray& output, const QString& list)
{
    const QRegularExpression line(list + QStringLiteral(" rows at (\\d+),(\\d+) of the window"));
    std::optional<QPoint> origin;
    TestSupport::waitUntil(
        [&] {
            output += app.readAll();
            const QRegularExpressionMatch found = line.match(QString::fromUtf8(output));
            if (found.hasMatch()) {
                origin = QPoint(found.captured(1).toInt(), found.captured(2).toInt());
            }
            return origin.has_value();
        },
        10s);
    return origin;
}

inline void stopQuorvane(QProcess*& app)
{
    if (!app) {
        return;
    }
    app->terminate();
    app->waitForFinished(5000);
    delete app;
    app = nullptr;
}
#endif

} // namespace DesktopDriver
