#include "Settings/PasteListPosition.h"

#include <QCoreApplication>

std::optional<PasteListPosition> pasteListPositionFromRawValue(int rawValue)
{
    for (const PasteListPosition position : allPasteListPositions) {
        if (static_cast<int>(position) == rawValue) {
            return position;
        }
    }
    return std::nullopt;
}

QString title(PasteListPosition position)
{
    switch (position) {
    case PasteListPosition::LastPosition:
        return QCoreApplication::translate("PasteListPosition", "At Last Position");
    case PasteListPosition::MouseCursor:
        return QCoreApplication::translate("PasteListPosition", "Near Mouse Cursor");
    }
    return {};
}
