#pragma once

#include "Settings/RawValue.h"
#include "SharedValues/SharedValueTraits.h"

// The order of the history lists: newest copy first, or newest first capture first.
enum class HistorySortOrder { DateCopied, DateCreated };

template <> struct RawValueTable<HistorySortOrder> {
    static constexpr std::array<std::pair<HistorySortOrder, QStringView>, 2> entries = { {
        { HistorySortOrder::DateCopied, u"dateCopied" },
        { HistorySortOrder::DateCreated, u"dateCreated" },
    } };
};

// Kept as the order's raw value; a stored text that names no order reads as the key's default.
template <>
struct SharedValueTraits<HistorySortOrder>
    : TextRawValue<HistorySortOrder, &rawValue<HistorySortOrder>, &fromRawValueText<HistorySortOrder>> {
};
