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

} // namespace

TEST(MainThread, WorkPostedFromAWorkerRunsOnTheMainThread)
{
    using Poster = void (*)(std::function<void()>);
    const Poster posters[] = { &asyncOnMain, &performOnMainActor,
        [](std::function<void()> work) { asyncOnMainAfter(0.01, std::move(work)); } };
    for (const Poster post : posters) {
        std::atomic<QThread*> ranOn = nullptr;
        onWorkerThread([&] { post([&] { ranOn = QThread::currentThread(); }); });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return ranOn.load() != nullptr; }));
        EXPECT_EQ(ranOn.load(), QCoreApplication::instance()->thread());
    }
}

TEST(MainThread, NeverRunsTheWorkBeforeReturning)
{
    int runs = 0;
    asyncOnMain([&] { ++runs; });
    performOnMainActor([&] { ++runs; });
    asyncOnMainAfter(0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return runs == 3; }));
}

TEST(MainThread, DelayedWorkWaitsForItsDelay)
{
    std::vector<int> order;
    onWorkerThread([&] { asyncOnMainAfter(-1, [&] { order.push_back(1); }); });
    asyncOnMainAfter(0.3, [&] { order.push_back(2); });
    asyncOnMain([&] { order.push_back(1); });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{ 1, 1, 2 }));
}
