#pragma once

#include "Database/Row.h"
#include "Database/SqlValue.h"
#include "Store/RowDecodingError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// How record fields become column values and back, shared by every table:
// UUIDs as lower-case hyphenated text (read in either case), dates as whole seconds since 1970
// (written truncated toward zero, read as floating-point seconds), enumerations as their integer
// raw values, Booleans as 1 or 0, absent optionals as NULL.
namespace RowEncoding {

SqlValue uuid(const QUuid& value);
SqlValue uuid(const std::optional<QUuid>& value);
SqlValue date(const QDateTime& value);
SqlValue boolean(bool value);
SqlValue integer(qint64 value);
SqlValue text(const QString& value);
SqlValue bytes(const std::optional<QByteArray>& value);

} // namespace RowEncoding

// Reads a result row column by column, from the first to the last, each exactly once. Every read
// gives "absent" for NULL; `required` turns an absent value into the missing-column error.
// The error of a record whose required id column is NULL, reported with the last column read.
RowDecodingError missingIdError(const Row& row);

class RowDecoder {
public:
    explicit RowDecoder(const Row& row);

    std::optional<QUuid> uuid();
    std::optional<QDateTime> date();
    std::optional<qint64> integer();
    std::optional<bool> boolean();
    std::optional<QString> text();
    std::optional<QByteArray> bytes();

    // An enumeration: the integer must be one of the type's raw values.
    template <class Enum> std::optional<Enum> enumeration(std::optional<Enum> (*fromRawValue)(qint64));

    template <class T> T required(std::optional<T> value) const
    {
        if (!value) {
            throw error(RowDecodingError::Kind::MissingRequiredColumn, QStringLiteral("NULL"));
        }
        return *std::move(value);
    }

    // The error for the column read last.
    RowDecodingError error(RowDecodingError::Kind kind, const QString& detail) const;

private:
    int next();

    const Row& m_row;
    int m_next = 0;
};

template <class Enum> std::optional<Enum> RowDecoder::enumeration(std::optional<Enum> (*fromRawValue)(qint64))
{
    const auto raw = integer();
    if (!raw) {
        return std::nullopt;
    }
    auto value = fromRawValue(*raw);
    if (!value) {
        throw error(RowDecodingError::Kind::DataCorrupted, QString::number(*raw));
    }
    return value;
}
