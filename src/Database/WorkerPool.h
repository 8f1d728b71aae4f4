#pragma once

#include <functional>
#include <memory>

// Up to a fixed number of threads, started when work first needs them, running posted jobs in the order they
// were posted. With one thread, jobs run one after the other.
class WorkerPool final {
public:
    explicit WorkerPool(int threadCount);
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues the job; ignored once stop() was called. A job's exceptions are logged and dropped.
    void post(std::function<void()> job);

    // Runs every job posted so far, then ends the threads. Safe to call from one of the pool's own jobs (that
    // thread is left to finish by itself).
    void stop();

private:
    struct Shared;
    static void workLoop(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_shared;
};
