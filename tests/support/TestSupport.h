#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <Qt>
#include <QtGlobal>

#include <chrono>
#include <functional>

class QWidget;

namespace TestSupport {

// The n-th (from 1) process id that no process can have: the kernel's pid_max goes up to 2^22 (4,194,304). Fakes of
// other programs take these, so the test process, whatever id it was given, is never taken for one of them.
constexpr qint64 fakeProcessID(int n)
{
    return 4'194'304 + n;
}

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool waitUntil(
    const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// Runs the event loop for the given time.
void spin(std::chrono::milliseconds duration);

// A key held down on the widget, as X11 delivers it: one press, then `repeats` auto-repeated releases and presses,
// then the release. Each press is offered to the shortcuts first, as a key typed on the window's keyboard is.
// `afterEach` runs after the first press and after each repeat, to let what the press does happen.
void holdKey(QWidget& target, Qt::Key key, int repeats, const std::function<void()>& afterEach = {});

// A combination typed on the widget, every key let go at the end. QTest::keyClick alone ends on the release of the
// last modifier with that modifier still set, and Qt takes it as held (QGuiApplication::keyboardModifiers()) until
// the next key event: a selection made afterwards without an event, QAbstractItemView::setCurrentIndex, would extend
// (Shift) or toggle (Ctrl) instead of replacing.
void typeCombination(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers);

// Tells Qt that no modifier is held any more, when it still takes one as held after QTest's events (see above).
// Every test ends with it (TestMain.cpp), so no test inherits a modifier from the one before.
void letGoOfModifiers();

// Runs another program to its end (for at most 20 seconds); true when it exited normally with status 0. Its
// standard output goes to `output` when one is given.
bool runProgram(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

// The temporary home every test process gets (HOME and the XDG folders point into it).
QString temporaryHome();

// Removes everything under the data and config folders, so a test starts from nothing.
void resetUserFolders();

// Whether what the screen shows of the widget (its window's backing store) is what painting it afresh gives: a
// widget that keeps or moves pixels between paints must still show the picture it would paint now.
bool showsAsPaintedAfresh(QWidget& widget);

// Whether the system offers large pages to this process at all (a kernel built with transparent huge pages).
bool systemHasLargePages();

// Whether the memory at `address` lies in a mapping of this process advised to be backed by large pages.
bool inMemoryAdvisedForLargePages(const void* address);

} // namespace TestSupport
