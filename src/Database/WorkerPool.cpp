#include "Database/WorkerPool.h"

#include "Core/Logging.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Kept apart from the pool and shared with its threads, so a thread whose job dropped the last reference to
// the pool's owner can still finish its loop.
struct WorkerPool::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> threads;
    int threadCount = 1;
    int idleThreads = 0;
    bool stopping = false;
};

namespace {

void runJob(const std::function<void()>& job)
{
    try {
        job();
    } catch (const std::exception& error) {
        qCWarning(lcDatabase) << "A database job failed:" << error.what();
    } catch (...) {
        qCWarning(lcDatabase) << "A database job failed with an unknown exception";
    }
}

} // namespace

WorkerPool::WorkerPool(int threadCount)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->threadCount = std::max(1, threadCount);
}

WorkerPool::~WorkerPool()
{
    stop();
}

void WorkerPool::post(std::function<void()> job)
{
    std::lock_guard lock(m_shared->mutex);
    if (m_shared->stopping) {
        return;
    }
    m_shared->jobs.push_back(std::move(job));
    if (m_shared->idleThreads == 0 && int(m_shared->threads.size()) < m_shared->threadCount) {
        m_shared->threads.emplace_back(workLoop, m_shared);
    } else {
        m_shared->wake.notify_one();
    }
}

void WorkerPool::stop()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        threads.swap(m_shared->threads);
    }
    m_shared->wake.notify_all();
    for (std::thread& thread : threads) {
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
}

void WorkerPool::workLoop(const std::shared_ptr<Shared>& shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        if (shared->jobs.empty()) {
            if (shared->stopping) {
                return;
            }
            ++shared->idleThreads;
            shared->wake.wait(lock, [&] { return !shared->jobs.empty() || shared->stopping; });
            --shared->idleThreads;
            continue;
        }
        std::function<void()> job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        lock.unlock();
        runJob(job);
        job = nullptr;
        lock.lock();
    }
}
