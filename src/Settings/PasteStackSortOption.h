#pragma once

#include "Settings/RawValue.h"
#include "SharedValues/SharedValueTraits.h"

#include <array>
#include <optional>

// The paste stack's order by date copied: the oldest copy first (pasted first), or the newest. Stored as the
// raw value.
enum class PasteStackSortOption { OldestFirst = 0, NewestFirst = 1 };

inline constexpr std::array<PasteStackSortOption, 2> allPasteStackSortOptions{ PasteStackSortOption::OldestFirst,
    PasteStackSortOption::NewestFirst };

// 0 and 1 name a case; any other number none.
std::optional<PasteStackSortOption> pasteStackSortOptionFromRawValue(int rawValue);

template <>
struct SharedValueTraits<PasteStackSortOption>
    : IntegerRawValue<PasteStackSortOption, &pasteStackSortOptionFromRawValue> {
};
