#include "Database/SerializedConnection.h"

#include <stdexcept>

SerializedConnection::SerializedConnection(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{
}

ConnectionLease SerializedConnection::acquire()
{
    if (m_owner.load() == std::this_thread::get_id()) {
        throw std::logic_error("a database transaction was started inside another one on the same connection");
    }
    m_mutex.lock();
    m_owner.store(std::this_thread::get_id());
    return ConnectionLease(*m_connection, [this] {
        m_owner.store(std::thread::id());
        m_mutex.unlock();
    });
}
