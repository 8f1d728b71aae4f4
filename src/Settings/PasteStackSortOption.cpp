#include "Settings/PasteStackSortOption.h"

std::optional<PasteStackSortOption> pasteStackSortOptionFromRawValue(int rawValue)
{
    return caseWithIntegerValue(allPasteStackSortOptions, rawValue);
}
