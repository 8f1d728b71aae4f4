#include "Core/MainThread.h"

#include <QCoreApplication>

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
