#pragma once

class Connection;

// A transaction on one connection: begun by the constructor, rolled back by the destructor unless commit()
// succeeded. The destructor never throws; a failed rollback is logged.
class Transaction final {
public:
    enum class Kind { Deferred, Immediate };

    // Throws DatabaseError when BEGIN fails.
    Transaction(Connection& connection, Kind kind);
    ~Transaction();

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DatabaseError when COMMIT fails (a deferred foreign-key violation, a busy database); the
    // transaction then stays open for the destructor to roll back.
    void commit();

private:
    Connection& m_connection;
    bool m_committed = false;
};
