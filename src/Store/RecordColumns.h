#pragma once

#include "Database/Column.h"
#include "Database/Row.h"
#include "Database/SqlValue.h"
#include "Database/TableDescription.h"
#include "Store/RecordID.h"
#include "Store/RowCoding.h"
#include "Store/RowDecodingError.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>

// A record's table, declared once in the record's .cpp: the table name and the columns in field order, each
// bound to the field it stores. The table description (so every SELECT and INSERT), encoding and decoding
// all walk this one list, so the column order is stated in one place only:
//
//     constexpr RecordTable folderTable{
//         "folders",
//         column<C::id>(&DraftID::id),
//         column<C::title>(&FolderFields::title, OnNull::Fail),
//         column<C::parentID>(&FolderFields::parentID),
//         ...
//     };
//
// The column is a template argument, so which column a binding names is part of its type: two bindings name
// the same column exactly when their types say so, which every compiler decides at compile time. (Comparing
// the columns' addresses instead is not a constant expression for GCC once it checks pointers for null, as
// -fsanitize=undefined does.)

// What a NULL gives in the column of a field that is not optional. (In the column of an optional field a
// NULL always gives none.)
enum class OnNull {
    Fail, // the row is rejected as missing a required column
    GiveDefault, // the field keeps the value of a new Draft: empty text, 0, the time of reading
};

// How a value of one field type is bound, and how the next column of a row is read into it (none for
// NULL). Records add their own types (enumerations through EnumColumnCoding).
template <class T> struct ColumnCoding;

template <> struct ColumnCoding<QUuid> {
    static SqlValue encode(const QUuid& value) { return RowEncoding::uuid(value); }
    static std::optional<QUuid> decode(RowDecoder& decoder) { return decoder.uuid(); }
};

template <> struct ColumnCoding<QString> {
    static SqlValue encode(const QString& value) { return RowEncoding::text(value); }
    static std::optional<QString> decode(RowDecoder& decoder) { return decoder.text(); }
};

template <> struct ColumnCoding<QDateTime> {
    static SqlValue encode(const QDateTime& value) { return RowEncoding::date(value); }
    static std::optional<QDateTime> decode(RowDecoder& decoder) { return decoder.date(); }
};

template <> struct ColumnCoding<qint64> {
    static SqlValue encode(qint64 value) { return RowEncoding::integer(value); }
    static std::optional<qint64> decode(RowDecoder& decoder) { return decoder.integer(); }
};

template <> struct ColumnCoding<bool> {
    static SqlValue encode(bool value) { return RowEncoding::boolean(value); }
    static std::optional<bool> decode(RowDecoder& decoder) { return decoder.boolean(); }
};

template <> struct ColumnCoding<QByteArray> {
    static SqlValue encode(const QByteArray& value) { return RowEncoding::bytes(value); }
    static std::optional<QByteArray> decode(RowDecoder& decoder) { return decoder.bytes(); }
};

// An enumeration stored as its integer raw value; an integer that names no case fails the row.
template <class Enum, qint64 (*rawValue)(Enum), std::optional<Enum> (*fromRawValue)(qint64)> struct EnumColumnCoding {
    static SqlValue encode(Enum value) { return RowEncoding::integer(rawValue(value)); }
    static std::optional<Enum> decode(RowDecoder& decoder) { return decoder.enumeration(fromRawValue); }
};

template <class T> inline constexpr bool isOptional = false;
template <class T> inline constexpr bool isOptional<std::optional<T>> = true;

template <class T> struct CodedType {
    using type = T;
};
template <class T> struct CodedType<std::optional<T>> {
    using type = T;
};

template <const Column& sqlColumn> struct ColumnIdentity {
};

// One column bound to its field. `Fields` declares the field and is a base of both the record and its
// Draft (the id is DraftID's: a Draft is what is encoded and decoded).
template <const Column& sqlColumn, class Fields, class Value> struct RecordColumn {
    using Coding = ColumnCoding<typename CodedType<Value>::type>;
    using Identity = ColumnIdentity<sqlColumn>;

    static constexpr const Column* column = &sqlColumn;
    Value Fields::*field;
    OnNull onNull;

    template <class Draft> SqlValue encode(const Draft& draft) const
    {
        const Value& value = draft.*field;
        if constexpr (isOptional<Value>) {
            return value ? Coding::encode(*value) : SqlValue{};
        } else {
            return Coding::encode(value);
        }
    }

    // Reads the next column of the row; a NULL the field may not take sets `missing`.
    template <class Draft> void decode(RowDecoder& decoder, Draft& draft, bool& missing) const
    {
        if (auto value = Coding::decode(decoder)) {
            draft.*field = std::move(*value);
        } else if (onNull == OnNull::Fail) {
            missing = true;
        }
    }
};

// The column of a field that is not optional; `onNull` says what a NULL in it gives.
template <const Column& sqlColumn, class Fields, class Value>
requires(!isOptional<Value>) constexpr RecordColumn<sqlColumn, Fields, Value> column(
    Value Fields::*field, OnNull onNull)
{
    return { field, onNull };
}

// The column of an optional field: a NULL in it gives none (the value of a new Draft).
template <const Column& sqlColumn, class Fields, class Value>
constexpr RecordColumn<sqlColumn, Fields, std::optional<Value>> column(std::optional<Value> Fields::*field)
{
    return { field, OnNull::GiveDefault };
}

template <class A, class B> constexpr bool bindSameColumn(const A&, const B&)
{
    return std::is_same_v<typename A::Identity, typename B::Identity>;
}

template <class A, class B> constexpr bool bindSameField(const A& a, const B& b)
{
    if constexpr (std::is_same_v<decltype(a.field), decltype(b.field)>) {
        return a.field == b.field;
    } else {
        return false;
    }
}

// Whether no column and no field is bound twice (a copied line left half changed binds one twice): every
// binding meets its own column and its own field once, and nothing else.
template <class... Columns> constexpr bool bindsEachColumnAndFieldOnce(const Columns&... columns)
{
    const auto bindings
        = [&](const auto& b) { return (0 + ... + (int(bindSameColumn(columns, b)) + int(bindSameField(columns, b)))); };
    return ((bindings(columns) == 2) && ...);
}

template <class... Columns> class RecordTable {
public:
    // Binding a column or a field twice (a copied line left half changed) does not compile.
    consteval RecordTable(const char* name, Columns... columns)
        : m_name(name)
        , m_columns(columns...)
    {
        if (!bindsEachColumnAndFieldOnce(columns...)) {
            throw std::logic_error("a column or a field of the record table is bound twice");
        }
    }

    // The table with its columns in field order.
    TableDescription description() const
    {
        return std::apply(
            [this](const auto&... c) {
                return TableDescription{ QString::fromLatin1(m_name), { *c.column... } };
            },
            m_columns);
    }

    // The values to bind, one per column, in column order.
    template <class Draft> QList<SqlValue> encode(const Draft& draft) const
    {
        return std::apply([&](const auto&... c) { return QList<SqlValue>{ c.encode(draft)... }; }, m_columns);
    }

    // Reads every column, from the first to the last, before it rejects the row for a NULL that a field may
    // not take; that error names the last column. Throws RowDecodingError.
    template <class Draft> Draft decode(const Row& row) const
    {
        RowDecoder decoder(row);
        Draft draft;
        bool missing = false;
        std::apply([&](const auto&... c) { (c.decode(decoder, draft, missing), ...); }, m_columns);
        if (missing) {
            throw decoder.error(RowDecodingError::Kind::MissingRequiredColumn, QStringLiteral("NULL"));
        }
        return draft;
    }

    // A stored record: decoded as its Draft, then a NULL id fails the row.
    template <class Record, class Draft> Record decodeRecord(const Row& row) const
    {
        Draft draft = decode<Draft>(row);
        if (!draft.id) {
            throw missingIdError(row);
        }
        const RecordID id{ *draft.id };
        return Record{ id, std::move(draft) };
    }

private:
    const char* m_name;
    std::tuple<Columns...> m_columns;
};

// The Draft of a stored record, every field copied, the id included.
template <class Draft, class Record> Draft draftOf(const Record& record)
{
    return Draft{ DraftID{ record.id }, record };
}
