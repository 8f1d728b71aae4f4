#pragma once

#include <functional>

class Connection;

// Exclusive use of one connection until the lease goes; then the connection returns to its owner.
class ConnectionLease final {
public:
    ConnectionLease(Connection& connection, std::function<void()> release);
    ~ConnectionLease();

    ConnectionLease(ConnectionLease&& other) noexcept;
    ConnectionLease(const ConnectionLease&) = delete;
    ConnectionLease& operator=(const ConnectionLease&) = delete;
    ConnectionLease& operator=(ConnectionLease&&) = delete;

    Connection& connection() const { return *m_connection; }

private:
    Connection* m_connection;
    std::function<void()> m_release;
};
