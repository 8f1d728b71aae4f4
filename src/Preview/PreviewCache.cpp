#include "Preview/PreviewCache.h"

#include "Store/UUIDText.h"

PreviewCache& PreviewCache::mainWindow()
{
    static PreviewCache cache;
    return cache;
}

PreviewCache& PreviewCache::pasteList()
{
    static PreviewCache cache;
    return cache;
}

PreviewCache& PreviewCache::pasteStack()
{
    static PreviewCache cache;
    return cache;
}

std::shared_ptr<const PreviewContent> PreviewCache::content(const QUuid& historyID) const
{
    return m_entries.value(UUIDText::uppercase(historyID));
}

void PreviewCache::insert(const QUuid& historyID, std::shared_ptr<const PreviewContent> content)
{
    m_entries.insert(UUIDText::uppercase(historyID), std::move(content));
}

void PreviewCache::removeAll()
{
    m_entries.clear();
    ++m_generation;
}
