#pragma once

#include "Settings/RawValue.h"
#include "SharedValues/SharedValueTraits.h"

#include <QString>

#include <array>
#include <optional>

// Where the paste list opens: where it was last, or under the mouse pointer. Stored as the raw value.
enum class PasteListPosition { LastPosition = 0, MouseCursor = 1 };

inline constexpr std::array<PasteListPosition, 2> allPasteListPositions{ PasteListPosition::LastPosition,
    PasteListPosition::MouseCursor };

// 0 and 1 name a case; any other number none.
std::optional<PasteListPosition> pasteListPositionFromRawValue(int rawValue);

// "At Last Position", "Near Mouse Cursor".
QString title(PasteListPosition position);

template <>
struct SharedValueTraits<PasteListPosition> : IntegerRawValue<PasteListPosition, &pasteListPositionFromRawValue> {
};
