#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QRect>
#include <QStringList>

#include <chrono>

// What an end-to-end test does on the desktop as a user would, through xdotool: find, activate and measure
// windows, and press keys one after the other.
namespace DesktopDriver {

using namespace std::chrono_literals;

// Runs a program to its end (20 s at most); true when it exited with status 0. Its output goes to `output`.
inline bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        return false;
    }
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

inline bool activate(const QByteArray& window)
{
    return !window.isEmpty()
        && xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(window) });
}

// Types into the active window, one key (or combination) at a time, as a user does.
inline bool typeKeys(const QStringList& keys)
{
    for (const QString& key : keys) {
        TestSupport::spin(300ms);
        if (!xdotool({ QStringLiteral("key"), key })) {
            return false;
        }
    }
    TestSupport::spin(300ms);
    return true;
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

#ifdef QUORVANE_EXECUTABLE
// Starts the program under test, its output and errors merged, with its interface log lines on (the lists say
// what they select and where their rows are). The caller owns it.
inline QProcess* startQuorvane()
{
    auto* app = new QProcess;
    app->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.interface.info=true"));
    app->setProcessEnvironment(environment);
    app->start(QStringLiteral(QUORVANE_EXECUTABLE), {});
    app->waitForStarted(10000);
    return app;
}
#endif

} // namespace DesktopDriver
