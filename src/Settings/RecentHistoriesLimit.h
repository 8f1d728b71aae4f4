#pragma once

#include "Settings/RawValue.h"
#include "SharedValues/SharedValueTraits.h"

#include <QString>

#include <array>
#include <optional>

// How many histories the recent-histories panel lists. Stored as the raw value, the count itself.
enum class RecentHistoriesLimit { Six = 6, Seven = 7, Eight = 8, Nine = 9, Ten = 10, Eleven = 11, Twelve = 12 };

inline constexpr std::array<RecentHistoriesLimit, 7> allRecentHistoriesLimits{ RecentHistoriesLimit::Six,
    RecentHistoriesLimit::Seven, RecentHistoriesLimit::Eight, RecentHistoriesLimit::Nine, RecentHistoriesLimit::Ten,
    RecentHistoriesLimit::Eleven, RecentHistoriesLimit::Twelve };

// The largest limit: the panel reads this many histories whatever the limit is.
inline constexpr int maximumRecentHistoriesLimit = 12;

// 6 to 12 name a case; any other number none.
std::optional<RecentHistoriesLimit> recentHistoriesLimitFromRawValue(int rawValue);

// The count in decimal digits, "6" to "12", the same in every language.
QString title(RecentHistoriesLimit limit);

template <>
struct SharedValueTraits<RecentHistoriesLimit>
    : IntegerRawValue<RecentHistoriesLimit, &recentHistoriesLimitFromRawValue> {
};
