#include "Store/App/IconCache.h"

std::optional<QIcon> IconCache::icon(const QString& key) const
{
    const auto found = m_cache.constFind(key);
    return found != m_cache.constEnd() ? std::optional<QIcon>(*found) : std::nullopt;
}

void IconCache::setIcon(const QString& key, const QIcon& icon)
{
    m_cache.insert(key, icon);
}
