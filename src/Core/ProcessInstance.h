#pragma once

#include <QtGlobal>

#include <atomic>

// The one process-wide object of type T that a named accessor hands out (Persistence::shared() and the
// like). The composition root builds the object and installs it with a ProcessInstance for as long as it
// lives; the accessor only reads what was installed. Nothing builds a second private copy on first use:
// reading before anything was installed, or installing twice, is a programming error and stops the
// program with a message naming the type. Reading is safe from any thread; installing belongs to main
// (or a test's set-up) before other threads start.
template <typename T> class ProcessInstance final {
public:
    explicit ProcessInstance(T& instance)
    {
        T* expected = nullptr;
        if (!slot().compare_exchange_strong(expected, &instance, std::memory_order_acq_rel)) {
            qFatal("%s: an instance is already installed", Q_FUNC_INFO);
        }
    }
    ~ProcessInstance() { slot().store(nullptr, std::memory_order_release); }
    ProcessInstance(const ProcessInstance&) = delete;
    ProcessInstance& operator=(const ProcessInstance&) = delete;

    static T& get()
    {
        T* instance = slot().load(std::memory_order_acquire);
        if (instance == nullptr) {
            qFatal("%s: used before the program installed it", Q_FUNC_INFO);
        }
        return *instance;
    }

    static bool isInstalled() { return slot().load(std::memory_order_acquire) != nullptr; }

private:
    static std::atomic<T*>& slot()
    {
        static std::atomic<T*> installed{ nullptr };
        return installed;
    }
};
