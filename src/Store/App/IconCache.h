#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

#include <optional>

// Icons keyed by text, kept for the life of the cache without a count or size limit: the keys are a few
// content kinds or the applications seen, so the cache stays small. Main thread only.
class IconCache {
public:
    IconCache() = default;
    virtual ~IconCache() = default;
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;

    // The icon stored under the key; none when there is none.
    std::optional<QIcon> icon(const QString& key) const;
    void setIcon(const QString& key, const QIcon& icon);

private:
    QHash<QString, QIcon> m_cache;
};
