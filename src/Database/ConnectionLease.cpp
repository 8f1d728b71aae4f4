#include "Database/ConnectionLease.h"

#include <utility>

ConnectionLease::ConnectionLease(Connection& connection, std::function<void()> release)
    : m_connection(&connection)
    , m_release(std::move(release))
{
}

ConnectionLease::ConnectionLease(ConnectionLease&& other) noexcept
    : m_connection(other.m_connection)
    , m_release(std::exchange(other.m_release, {}))
{
}

ConnectionLease::~ConnectionLease()
{
    if (m_release) {
        m_release();
    }
}
