#pragma once

#include <QString>
#include <QVariant>

#include <concepts>
#include <limits>
#include <optional>

// How a value of a settings key is kept in the settings file. A type stored in settings
// specialises SharedValueTraits with
//     static QVariant toVariant(const T&);
//     static std::optional<T> fromVariant(const QVariant&);   // none: unreadable, the key's default is used
// Enumerations derive from IntegerRawValue or TextRawValue below instead of writing both by hand:
//     template <> struct SharedValueTraits<PasteListPosition>
//         : IntegerRawValue<PasteListPosition, &pasteListPositionFromRawValue> {};
//     template <> struct SharedValueTraits<SettingPane>
//         : TextRawValue<SettingPane, &rawValue, &settingPaneFromRawValue> {};
template <typename T> struct SharedValueTraits;

template <typename T>
concept StorableInSettings = requires(const T& value, const QVariant& stored)
{
    {
        SharedValueTraits<T>::toVariant(value)
        } -> std::same_as<QVariant>;
    {
        SharedValueTraits<T>::fromVariant(stored)
        } -> std::same_as<std::optional<T>>;
};

// The settings file keeps every value as text, so numbers and flags are parsed strictly: a value
// someone edited into nonsense reads as absent instead of as a surprising number or "true".
namespace SharedValueText {
std::optional<bool> toBool(const QVariant& stored);
std::optional<qint64> toInteger(const QVariant& stored);
std::optional<double> toDouble(const QVariant& stored);
std::optional<QString> toText(const QVariant& stored);
} // namespace SharedValueText

template <> struct SharedValueTraits<bool> {
    static QVariant toVariant(bool value) { return value; }
    static std::optional<bool> fromVariant(const QVariant& stored) { return SharedValueText::toBool(stored); }
};

template <> struct SharedValueTraits<int> {
    static QVariant toVariant(int value) { return value; }
    static std::optional<int> fromVariant(const QVariant& stored)
    {
        const auto number = SharedValueText::toInteger(stored);
        if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(*number);
    }
};

template <> struct SharedValueTraits<qint64> {
    static QVariant toVariant(qint64 value) { return value; }
    static std::optional<qint64> fromVariant(const QVariant& stored) { return SharedValueText::toInteger(stored); }
};

template <> struct SharedValueTraits<double> {
    static QVariant toVariant(double value) { return value; }
    static std::optional<double> fromVariant(const QVariant& stored) { return SharedValueText::toDouble(stored); }
};

template <> struct SharedValueTraits<QString> {
    static QVariant toVariant(const QString& value) { return value; }
    static std::optional<QString> fromVariant(const QVariant& stored) { return SharedValueText::toText(stored); }
};

// "None" is kept as an explicitly empty entry, so it stays distinct from "never set" (the default).
template <> struct SharedValueTraits<std::optional<QString>> {
    static QVariant toVariant(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }
    static std::optional<std::optional<QString>> fromVariant(const QVariant& stored)
    {
        if (!stored.isValid()) {
            return std::optional<QString>();
        }
        const auto text = SharedValueText::toText(stored);
        return text ? std::optional<std::optional<QString>>(text) : std::nullopt;
    }
};

// An enumeration kept as its integer raw value. fromRawValue answers none for a number that
// names no case, and the key then reads as its default.
template <typename E, std::optional<E> (*fromRawValue)(int)> struct IntegerRawValue {
    static QVariant toVariant(E value) { return static_cast<int>(value); }
    static std::optional<E> fromVariant(const QVariant& stored)
    {
        const auto number = SharedValueTraits<int>::fromVariant(stored);
        return number ? fromRawValue(*number) : std::nullopt;
    }
};

// An enumeration kept as its text raw value.
template <typename E, QString (*rawValue)(E), std::optional<E> (*fromRawValue)(const QString&)> struct TextRawValue {
    static QVariant toVariant(E value) { return rawValue(value); }
    static std::optional<E> fromVariant(const QVariant& stored)
    {
        const auto text = SharedValueText::toText(stored);
        return text ? fromRawValue(*text) : std::nullopt;
    }
};
