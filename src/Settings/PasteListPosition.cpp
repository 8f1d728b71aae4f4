#include "Settings/PasteListPosition.h"

#include <QCoreApplication>

std::optional<PasteListPosition> pasteListPositionFromRawValue(int rawValue)
{
    return caseWithIntegerValue(allPasteListPositions, rawValue);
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
