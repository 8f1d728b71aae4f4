#pragma once

#include "Settings/RawValue.h"
#include "SharedValues/SharedValueTraits.h"

#include <QString>

#include <array>
#include <optional>

// The screen edge of the recent-histories hot corner. Stored as the raw value.
enum class RecentHistoriesHotCornerPosition { Left = 0, Bottom = 1, Right = 2 };

inline constexpr std::array<RecentHistoriesHotCornerPosition, 3> allHotCornerPositions{
    RecentHistoriesHotCornerPosition::Left, RecentHistoriesHotCornerPosition::Bottom,
    RecentHistoriesHotCornerPosition::Right
};

// 0 to 2 name a case; any other number none.
std::optional<RecentHistoriesHotCornerPosition> hotCornerPositionFromRawValue(int rawValue);

// "Left", "Bottom", "Right".
QString title(RecentHistoriesHotCornerPosition position);

template <>
struct SharedValueTraits<RecentHistoriesHotCornerPosition>
    : IntegerRawValue<RecentHistoriesHotCornerPosition, &hotCornerPositionFromRawValue> {
};
