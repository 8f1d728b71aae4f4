#pragma once

#include "Settings/RawValue.h"
#include "SharedValues/SharedValueTraits.h"

#include <QString>

#include <array>
#include <optional>

// What the paste list shows: histories and snippets, histories only, or snippets only. Stored as the raw
// value.
enum class PasteListFilterType { All = 0, History = 1, Snippets = 2 };

inline constexpr std::array<PasteListFilterType, 3> allPasteListFilterTypes{ PasteListFilterType::All,
    PasteListFilterType::History, PasteListFilterType::Snippets };

// 0, 1 and 2 name a case; any other number none.
std::optional<PasteListFilterType> pasteListFilterTypeFromRawValue(int rawValue);

// "All", "History", "Snippets".
QString title(PasteListFilterType filter);

// The symbol the filter button shows (see Widgets/SymbolIcon): "magnifyingglass", "list.clipboard", "doc.append".
QString symbolName(PasteListFilterType filter);

// The filter after this one, the last one wrapping to the first.
PasteListFilterType nextFilter(PasteListFilterType filter);

template <>
struct SharedValueTraits<PasteListFilterType> : IntegerRawValue<PasteListFilterType, &pasteListFilterTypeFromRawValue> {
};
