#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

// Work on the global thread pool whose result comes back to the main thread. The delivery goes through a
// watcher that is a child of the context, so a context destroyed before the work ends takes the delivery with
// it; the work itself holds copies of what it reads (or objects main keeps until the pool is done), never the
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

// Runs `work` on the global thread pool and hands its result to `handle` as whenFinished() does. `work` must
// not throw: the watcher would throw it again on the main thread.
template <typename Work, typename Handle> void runInBackground(QObject* context, Work work, Handle handle)
{
    whenFinished(QtConcurrent::run(QThreadPool::globalInstance(), std::move(work)), context, std::move(handle));
}
