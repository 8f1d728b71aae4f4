#pragma once

#include "Core/BackgroundPool.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

// Work on the program's thread pool (Core/BackgroundPool), whose result comes back to the main thread. The delivery
// goes through a watcher that is a child of the context, so a context destroyed before the work ends takes the delivery
// with it; the work itself holds copies of what it reads (or objects main keeps until the pool is done), never the
// context's objects.

// Hands the future's result to `handle` on the context's thread, always on a later turn of its event loop
// (also when the future has finished already), and not at all once the context is gone.
template <typename T, typename Handle> void whenFinished(QFuture<T> future, QObject* context, Handle handle)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, handle = std::move(handle)] {
        watcher->deleteLater();
        handle(watcher->result());
    });
    watcher->setFuture(future);
}

// Runs `work` on the program's thread pool; its result, or what it threw, is in the future.
template <typename Work> auto startInBackground(Work work)
{
    QThreadPool* pool = &BackgroundPool::shared(); // as a QThreadPool*, which QtConcurrent takes for the pool
    return QtConcurrent::run(pool, std::move(work));
}

// Runs `work` on the program's thread pool and hands its result to `handle` as whenFinished() does. `work` must
// not throw: the watcher would throw it again on the main thread.
template <typename Work, typename Handle> void runInBackground(QObject* context, Work work, Handle handle)
{
    whenFinished(startInBackground(std::move(work)), context, std::move(handle));
}
