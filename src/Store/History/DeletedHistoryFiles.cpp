#include "Store/History/DeletedHistoryFiles.h"

#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"
#include "Store/UUIDText.h"

#include <utility>

DeletedHistoryFiles::DeletedHistoryFiles(QList<PasteboardItem> assetRows, QList<QUuid> historyIDs)
    : m_assetRows(std::move(assetRows))
    , m_historyIDs(std::move(historyIDs))
{
}

void DeletedHistoryFiles::append(const DeletedHistoryFiles& other)
{
    m_assetRows.append(other.m_assetRows);
    m_historyIDs.append(other.m_historyIDs);
}

void DeletedHistoryFiles::remove(const Persistence& persistence, const FaviconFiles& favicons) const
{
    persistence.deleteAssets(PasteboardItem::assetNames(m_assetRows));
    // A history's favicon is named by its id as upper-case text.
    QStringList faviconNames;
    faviconNames.reserve(m_historyIDs.size());
    for (const QUuid& id : m_historyIDs) {
        faviconNames.append(UUIDText::uppercase(id));
    }
    favicons.deleteFavicons(faviconNames);
    persistence.sharedImages().removeForHistories(m_historyIDs);
}
