#include "Core/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

bool canRun(const QObject* context, const std::function<void()>& work)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || context == nullptr || !work) {
        return false;
    }
    Q_ASSERT_X(context->thread() == app->thread(), "asyncOnMain", "the context must live on the main thread");
    return true;
}

} // namespace

void asyncOnMain(QObject* context, std::function<void()> work)
{
    if (canRun(context, work)) {
        QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
    }
}

void asyncOnMainAfter(double seconds, QObject* context, std::function<void()> work)
{
    if (!canRun(context, work)) {
        return;
    }
    const auto delay = std::chrono::milliseconds(std::llround(std::max(seconds, 0.0) * 1000.0));
    // A timer must be started by the thread whose event loop runs it, so from another thread the timer
    // itself is started on the main thread first, with the same context.
    auto start
        = [context, delay, work = std::move(work)]() { QTimer::singleShot(delay, Qt::PreciseTimer, context, work); };
    if (QThread::currentThread() == context->thread()) {
        start();
    } else {
        asyncOnMain(context, std::move(start));
    }
}

void performOnMainActor(QObject* context, std::function<void()> work)
{
    asyncOnMain(context, std::move(work));
}
