#include "Platform/Pasteboard/MimeDataPasteboard.h"

#include "Platform/Pasteboard/PasteboardTypeMap.h"

MimeDataPasteboard::MimeDataPasteboard(const QMimeData& mimeData, QObject* parent)
    : Pasteboard(parent)
    , m_items(PasteboardTypeMap::itemsFromMimeData(mimeData))
{
}

bool MimeDataPasteboard::writeItems(const QList<PasteboardItemData>& /*items*/)
{
    return false;
}
