#pragma once

#include <QSet>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>

class Database;

// The bookkeeping of one observation: its fetch, the tables its last fetch read, and whether a fetch runs or
// must run again. Thread-safe.
class ObservationState final {
public:
    // Runs the fetch and returns the call that hands its result over on the main thread.
    using Fetch = std::function<std::function<void()>(Database&)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    ObservationState(Fetch fetch, ErrorHandler onError);

    const Fetch& fetch() const { return m_fetch; }
    const ErrorHandler& onError() const { return m_onError; }

    bool isAlive() const { return m_alive.load(); }
    void cancel() { m_alive.store(false); }

    // Marks the first fetch as running.
    void start();
    // A transaction changing these tables committed. True when a fetch must be scheduled now; while one runs,
    // the change is remembered for when it ends.
    bool commitArrived(const QSet<QString>& changedTables);
    // The running fetch ended, having read these tables (none when it failed: then any change counts). True
    // when a change committed during the fetch touched what it read, so exactly one more fetch must run.
    bool fetchFinished(const std::optional<QSet<QString>>& readTables);

private:
    bool touches(const QSet<QString>& changedTables) const;

    const Fetch m_fetch;
    const ErrorHandler m_onError;
    std::atomic<bool> m_alive{ true };

    std::mutex m_mutex;
    bool m_running = false;
    bool m_watchesEverything = true;
    QSet<QString> m_readTables;
    QSet<QString> m_changedWhileRunning;
};
