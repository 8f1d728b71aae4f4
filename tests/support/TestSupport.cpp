/*
 * Test helpers that run the event loop while waiting, feed Qt synthetic key events, run other
 * programs, reset the temporary user folders, compare a widget's on-screen pixels with a fresh
 * paint, and read the kernel's memory maps for large-page advice. The waiting helpers and key
 * helpers work through QCoreApplication's event loop, so they need the QApplication that TestMain
 * creates. The folder helpers read the HOME and XDG variables TestMain points into its temporary
 * directory.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QWidget>

namespace TestSupport {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) {
            // The condition is checked once more after the deadline, so one that became true
            // during the last pass still counts.
            return condition();
        }
        // Events are handled for at most 10 ms, then the 1 ms sleep keeps the loop from spinning
        // the CPU.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void spin(std::chrono::milliseconds duration)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < duration.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

void holdKey(QWidget& target, Qt::Key key, int repeats, const std::function<void()>& afterEach)
{
    const auto step = [&] {
        if (afterEach) {
            afterEach();
        }
    };
    QTest::simulateEvent(&target, true, key, Qt::NoModifier, QString(), false);
    step();
    for (int repeat = 0; repeat < repeats; ++repeat) {
        // Each repeat is an auto-repeated release and press. With `repeats` 2 that gives six
        // events in all, and `afterEach` runs three times.
        QTest::simulateEvent(&target, false, key, Qt::NoModifier, QString(), true);
        QTest::simulateEvent(&target, true, key, Qt::NoModifier, QString(), true);
        step();
    }
    QTest::simulateEvent(&target, false, key, Qt::NoModifier, QString(), false);
}

void typeCombination(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(target, key, modifiers);
    letGoOfModifiers();
}

void letGoOfModifiers()
{
    // With nothing held, no throwaway widget is made.
    if (QGuiApplication::keyboardModifiers() == Qt::NoModifier) {
        return;
    }
    // Qt notes the modifiers of every key event the test sends; a release that carries none, sent to a widget of
    // its own, sets them back without reaching any window of the test.
    QWidget receiver;
    QTest::simulateEvent(&receiver, false, Qt::Key_Shift, Qt::NoModifier, QString(), false);
}

bool runProgram(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    process.start(program, arguments);
    // Failing to start within 5 s or to finish within 20 s returns false without reading the
    // output.
    if (!process.waitForStarted(5000) || !process.waitForFinished(20000)) {
        return false;
    }
    if (output) {
        *output = process.readAllStandardOutput();
    }
    // A crash counts as failure even when the exit code reads 0.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString temporaryHome()
{
    return qEnvironmentVariable("HOME");
}

void resetUserFolders()
{
    // Each folder is removed and then made again empty, so paths that tests build on still exist.
    for (const char* name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" }) {
        QDir dir(qEnvironmentVariable(name));
        dir.removeRecursively();
        QDir().mkpath(dir.path());
    }
}

bool showsAsPaintedAfresh(QWidget& widget)
{
    // grabWindow takes coordinates in the window, so the widget's origin is mapped there first.
    const QPoint at = widget.mapTo(widget.window(), QPoint());
    const QImage shown = widget.screen()
                             ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // Both pictures are converted to one format, so only their pixels decide equality.
    return shown == widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool systemHasLargePages()
{
    return QFileInfo::exists(u"/sys/kernel/mm/transparent_hugepage/enabled"_qs);
}

bool inMemoryAdvisedForLargePages(const void* address)
{
    // Each mapping in smaps starts with its "start-end" line; its VmFlags line names "hg" when it was advised.
    QFile smaps(u"/proc/self/smaps"_qs);
    if (!smaps.open(QIODevice::ReadOnly)) {
        return false;
    }
    const auto where = reinterpret_cast<quintptr>(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        // A header line such as "7f00-7f10 rw-p ..." is read as hex start 0x7f00 and end 0x7f10.
        // The address is inside when 0x7f00 <= address < 0x7f10.
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            bool startRead = false;
            bool endRead = false;
            const quintptr start = line.left(dash).toULongLong(&startRead, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(&endRead, 16);
            if (startRead && endRead) {
                inside = start <= where && where < end;
            }
        } else if (inside && line.startsWith("VmFlags:")) {
            // Skips "VmFlags:" and looks for "hg" as a whole flag.
            return line.mid(8).split(' ').contains("hg");
        }
    }
    return false;
}

} // namespace TestSupport
