#pragma once

#include "Database/Connection.h"
#include "Database/ConnectionLease.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// A connection that threads take in turn.
class SerializedConnection final {
public:
    explicit SerializedConnection(std::unique_ptr<Connection> connection);

    // Waits until the connection is free and leases it. Throws std::logic_error when the calling thread holds
    // it already (a transaction opened inside another one on the same connection would wait forever).
    ConnectionLease acquire();

    Connection& connection() const { return *m_connection; }

private:
    std::unique_ptr<Connection> m_connection;
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner;
};
