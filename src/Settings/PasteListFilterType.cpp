#include "Settings/PasteListFilterType.h"

#include <QCoreApplication>

std::optional<PasteListFilterType> pasteListFilterTypeFromRawValue(int rawValue)
{
    return caseWithIntegerValue(allPasteListFilterTypes, rawValue);
}

QString title(PasteListFilterType filter)
{
    switch (filter) {
    case PasteListFilterType::All:
        return QCoreApplication::translate("PasteListFilterType", "All");
    case PasteListFilterType::History:
        return QCoreApplication::translate("PasteListFilterType", "History");
    case PasteListFilterType::Snippets:
        return QCoreApplication::translate("PasteListFilterType", "Snippets");
    }
    return {};
}

QString symbolName(PasteListFilterType filter)
{
    switch (filter) {
    case PasteListFilterType::All:
        return QStringLiteral("magnifyingglass");
    case PasteListFilterType::History:
        return QStringLiteral("list.clipboard");
    case PasteListFilterType::Snippets:
        return QStringLiteral("doc.append");
    }
    return {};
}

PasteListFilterType nextFilter(PasteListFilterType filter)
{
    switch (filter) {
    case PasteListFilterType::All:
        return PasteListFilterType::History;
    case PasteListFilterType::History:
        return PasteListFilterType::Snippets;
    case PasteListFilterType::Snippets:
        break;
    }
    return PasteListFilterType::All;
}
