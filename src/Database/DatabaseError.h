#pragma once

#include <QString>

#include <stdexcept>

// A failed SQLite call: its extended result code, SQLite's message and the SQL that was running (empty when
// the failure was not tied to a statement, such as opening a file).
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int resultCode, QString message, QString sql = {});

    int resultCode() const noexcept { return m_resultCode; }
    const QString& message() const noexcept { return m_message; }
    const QString& sql() const noexcept { return m_sql; }
    // Whether SQLite says the file is damaged or is no database at all (SQLITE_CORRUPT, SQLITE_NOTADB and
    // their extended codes).
    bool isDamage() const noexcept;

private:
    int m_resultCode;
    QString m_message;
    QString m_sql;
};
