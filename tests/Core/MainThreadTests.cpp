#include "Core/MainThread.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Runs `body` on a fresh worker thread and waits for it to finish.
void onWorkerThread(const std::function<void()>& body)
{
    std::unique_ptr<QThread> worker(QThread::create(body));
    worker->start();
    worker->wait();
}

QObject* application()
{
    return QCoreApplication::instance();
}

using Poster = void (*)(QObject* context, std::function<void()> work);

const Poster posters[] = { &asyncOnMain };

} // namespace

TEST(MainThread, WorkPostedFromAWorkerRunsOnTheMainThread)
{
    for (const Poster post : posters) {
        std::atomic<QThread*> ranOn = nullptr;
        onWorkerThread([&] { post(application(), [&] { ranOn = QThread::currentThread(); }); });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return ranOn.load() != nullptr; }));
        EXPECT_EQ(ranOn.load(), QCoreApplication::instance()->thread());
    }
}

TEST(MainThread, NeverRunsTheWorkBeforeReturning)
{
    int runs = 0;
    asyncOnMain(application(), [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return runs == 1; }));
}

// Work that needs an object which is gone by the time the event loop reaches it never runs; work for an object
// that is still there does. Posted from the main thread and from a worker (the context outliving the call).
TEST(MainThread, WorkWhoseContextIsDestroyedFirstIsDropped)
{
    for (const Poster post : posters) {
        for (const bool fromWorker : { false, true }) {
            SCOPED_TRACE(fromWorker ? "from a worker" : "from the main thread");
            auto doomed = std::make_unique<QObject>();
            QObject kept;
            int doomedRuns = 0;
            int keptRuns = 0;
            const auto postBoth = [&] {
                post(doomed.get(), [&] { ++doomedRuns; });
                post(&kept, [&] { ++keptRuns; });
            };
            if (fromWorker) {
                onWorkerThread(postBoth);
            } else {
                postBoth();
            }
            doomed.reset();
            EXPECT_TRUE(TestSupport::waitUntil([&] { return keptRuns == 1; }));
            TestSupport::spin(50ms);
            EXPECT_EQ(doomedRuns, 0);
        }
    }
}

TEST(MainThread, WorkWithoutAContextIsDropped)
{
    int runs = 0;
    for (const Poster post : posters) {
        post(nullptr, [&] { ++runs; });
    }
    TestSupport::spin(50ms);
    EXPECT_EQ(runs, 0);
}
