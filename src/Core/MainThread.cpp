#include "Core/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

void asyncOnMain(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !work) {
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void asyncOnMainAfter(double seconds, std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !work) {
        return;
    }
    const auto delay = std::chrono::milliseconds(std::llround(std::max(seconds, 0.0) * 1000.0));
    // A timer must be started by the thread whose event loop runs it, so from another thread the
    // timer itself is started on the main thread first.
    auto start = [app, delay, work = std::move(work)]() { QTimer::singleShot(delay, Qt::PreciseTimer, app, work); };
    if (QThread::currentThread() == app->thread()) {
        start();
    } else {
        asyncOnMain(std::move(start));
    }
}

void performOnMainActor(std::function<void()> work)
{
    asyncOnMain(std::move(work));
}
