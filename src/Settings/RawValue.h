#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

// Enumerations whose cases are stored or passed around as fixed texts. Each such enum specialises
// RawValueTable next to its declaration with `entries`, one {case, raw value} pair per case in the
// declared order; rawValue(), fromRawValue<T>() and allCases<T>() then work for it.
template <typename T> struct RawValueTable;

template <typename T>
concept HasRawValues = requires
{
    RawValueTable<T>::entries;
};

template <HasRawValues T> QString rawValue(T value)
{
    for (const auto& [candidate, raw] : RawValueTable<T>::entries) {
        if (candidate == value) {
            return raw.toString();
        }
    }
    return {};
}

// The case whose raw value equals `text` exactly (case-sensitive, no trimming), else none.
template <HasRawValues T> std::optional<T> fromRawValue(QStringView text)
{
    for (const auto& [candidate, raw] : RawValueTable<T>::entries) {
        if (raw == text) {
            return candidate;
        }
    }
    return std::nullopt;
}

// A whole stored text read as a case, in the form the shared-value traits take (TextRawValue).
template <HasRawValues T> std::optional<T> fromRawValueText(const QString& text)
{
    return fromRawValue<T>(text);
}

// Every case in the declared order.
template <HasRawValues T> constexpr auto allCases()
{
    constexpr auto& entries = RawValueTable<T>::entries;
    std::array<T, entries.size()> cases{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        cases[i] = entries[i].first;
    }
    return cases;
}

// The case of an enumeration stored as its integer value, among `cases`; none for any other number.
template <typename E, std::size_t N> std::optional<E> caseWithIntegerValue(const std::array<E, N>& cases, int value)
{
    for (const E candidate : cases) {
        if (static_cast<int>(candidate) == value) {
            return candidate;
        }
    }
    return std::nullopt;
}
