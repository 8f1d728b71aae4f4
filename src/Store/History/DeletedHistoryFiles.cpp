#include "Store/History/DeletedHistoryFiles.h"

#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/SharedImageFiles.h"
#include "Store/Persistence.h"

#include <utility>

DeletedHistoryFiles::DeletedHistoryFiles(QList<PasteboardItem> assetRows, QStringList faviconNames)
    : m_assetRows(std::move(assetRows))
    , m_faviconNames(std::move(faviconNames))
{
}

void DeletedHistoryFiles::append(const DeletedHistoryFiles& other)
{
    m_assetRows.append(other.m_assetRows);
    m_faviconNames.append(other.m_faviconNames);
}

void DeletedHistoryFiles::remove(const Persistence& persistence, const FaviconFiles& favicons) const
{
    persistence.deleteAssets(PasteboardItem::assetNames(m_assetRows));
    favicons.deleteFavicons(m_faviconNames);
    SharedImageFiles::removeForHistories(m_faviconNames);
}
