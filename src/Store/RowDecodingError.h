#pragma once

#include <QString>

#include <stdexcept>

// A stored row that cannot become a record fails its whole fetch with this error.
class RowDecodingError : public std::runtime_error {
public:
    enum class Kind {
        MissingRequiredColumn, // NULL where the field has neither a default nor an optional type
        InvalidUUID, // id text that is not a canonical hyphenated UUID
        DataCorrupted, // an enumeration value that names no case
        InvalidJSON, // a metadata text that is not a JSON object
    };

    RowDecodingError(Kind kind, const QString& detail, const QString& sql, int column, const QString& columnName);

    Kind kind() const { return m_kind; }
    const QString& sql() const { return m_sql; }
    int column() const { return m_column; }
    const QString& columnName() const { return m_columnName; }

private:
    Kind m_kind;
    QString m_sql;
    int m_column;
    QString m_columnName;
};
