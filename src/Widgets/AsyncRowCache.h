#pragma once

#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Core/MainThread.h"

#include <QCache>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Row content that is made off the main thread and kept by id: the records of a long list's visible rows,
// thumbnails, favicons. A miss answers nothing at once and queues the id; the ids missed during one turn of
// the event loop are loaded together by `loader` on a worker thread (in loads of at most `idsPerLoad` ids each,
// side by side, when that is given: for content as slow as a large image to decode), and `onLoaded` then runs on
// the main thread with the ids that arrived (a loader that throws gives nothing for its ids), so the list can call
// DiffableListModel::rowsContentChanged(). An id the loader gives nothing for is remembered as having nothing until it
// is invalidated. At most `capacity` entries are kept, the least recently used going first. The cache's methods are
// main-thread only; the loader must be safe to run on any thread, must not refer to the cache and holds what it
// reads: it may still run after the cache, and whatever owns the cache, are gone.
//
// Each value is kept with the revision of the row it was asked for (DiffableListModel::RowIdentity), and is given
// only for that revision. A list hears of a kept row's change, but a row that left the list (filtered out, another
// list shown) and comes back changed is only a row coming in: the value kept from before is then not given, and the
// row is loaded again.
template <typename Value> class AsyncRowCache {
public:
    using Loader = std::function<QHash<QUuid, Value>(const QList<QUuid>& ids)>;
    using LoadedHandler = std::function<void(const QList<QUuid>& ids)>;

    AsyncRowCache(Loader loader, LoadedHandler onLoaded, int capacity = 2000, qsizetype idsPerLoad = 0)
        : m_loader(std::move(loader))
        , m_onLoaded(std::move(onLoaded))
        , m_cache(capacity)
        , m_idsPerLoad(idsPerLoad)
    {
        m_batch.setSingleShot(true);
        m_batch.setInterval(0);
        QObject::connect(&m_batch, &QTimer::timeout, &m_batch, [this] { startQueuedLoads(); });
    }

    AsyncRowCache(const AsyncRowCache&) = delete;
    AsyncRowCache& operator=(const AsyncRowCache&) = delete;

    // The value made for this revision of the row when it is here; otherwise none, and the id is loaded for that
    // revision unless that load is under way or it is known to have nothing. A load under way for another revision,
    // or one that was invalidated, is followed by one for this revision.
    std::optional<Value> value(const QUuid& id, size_t revision)
    {
        if (const Entry* entry = m_cache.object(id)) {
            if (entry->revision == revision) {
                return entry->value;
            }
            m_cache.remove(id);
        }
        request(id, revision);
        return std::nullopt;
    }

    // Whether the id has been loaded for this revision (with a value or known to have none).
    bool contains(const QUuid& id, size_t revision) const
    {
        const Entry* entry = m_cache.object(id);
        return entry != nullptr && entry->revision == revision;
    }
    bool isLoading(const QUuid& id) const { return m_loading.contains(id) || m_queued.contains(id); }

    // Puts a value made elsewhere (an image the list already had).
    void insert(const QUuid& id, size_t revision, Value value)
    {
        m_cache.insert(id, new Entry{ std::move(value), revision });
    }

    // Forgets the ids (their rows changed); a load of them that is under way is not kept.
    void invalidate(const QList<QUuid>& ids)
    {
        for (const QUuid& id : ids) {
            m_cache.remove(id);
            m_queued.remove(id);
            if (m_loading.contains(id)) {
                m_stale.insert(id);
            }
        }
    }

    // Forgets everything; loads under way are not kept.
    void clear()
    {
        m_cache.clear();
        m_queued.clear();
        for (auto loading = m_loading.cbegin(); loading != m_loading.cend(); ++loading) {
            m_stale.insert(loading.key());
        }
    }

private:
    struct Entry {
        std::optional<Value> value;
        size_t revision = 0;
    };

    void request(const QUuid& id, size_t revision)
    {
        if (const auto loading = m_loading.constFind(id); loading != m_loading.cend()) {
            // What that load brings is not what is asked for now: this revision follows it.
            if (*loading != revision || m_stale.contains(id)) {
                m_wanted.insert(id, revision);
            } else {
                m_wanted.remove(id);
            }
            return;
        }
        if (const auto queued = m_queued.constFind(id); queued != m_queued.cend() && *queued == revision) {
            return;
        }
        m_queued.insert(id, revision);
        m_batch.start();
    }

    void startQueuedLoads()
    {
        const QHash<QUuid, size_t> queued = std::exchange(m_queued, {});
        if (queued.isEmpty()) {
            return;
        }
        const QList<QUuid> ids = queued.keys();
        m_loading.insert(queued);
        const qsizetype perLoad = m_idsPerLoad > 0 ? m_idsPerLoad : ids.size();
        for (qsizetype start = 0; start < ids.size(); start += perLoad) {
            startLoad(ids.mid(start, perLoad));
        }
    }

    void startLoad(const QList<QUuid>& ids)
    {
        startInBackground([loader = m_loader, ids, self = std::weak_ptr(m_self)] {
            // A loader that throws gives nothing for its ids; why is logged.
            QHash<QUuid, Value> values
                = withErrorReporting([&] { return loader(ids); }).value_or(QHash<QUuid, Value>());
            // The application outlives every cache; the cache is looked up only there, on the main thread,
            // where it is also destroyed, so a load that ends after it is gone finds nothing to deliver to.
            asyncOnMain(QCoreApplication::instance(), [self, ids, values = std::move(values)] {
                if (const std::shared_ptr<AsyncRowCache*> cache = self.lock()) {
                    (*cache)->finishLoad(ids, values);
                }
            });
        });
    }

    void finishLoad(const QList<QUuid>& ids, const QHash<QUuid, Value>& values)
    {
        QList<QUuid> arrived;
        for (const QUuid& id : ids) {
            const size_t revision = m_loading.take(id);
            const bool stale = m_stale.remove(id);
            const std::optional<size_t> wanted
                = m_wanted.contains(id) ? std::optional(m_wanted.take(id)) : std::nullopt;
            if (wanted && (stale || *wanted != revision)) {
                m_queued.insert(id, *wanted);
                m_batch.start();
                continue;
            }
            if (stale) {
                continue;
            }
            const auto found = values.constFind(id);
            m_cache.insert(
                id, new Entry{ found != values.constEnd() ? std::optional(*found) : std::nullopt, revision });
            arrived.append(id);
        }
        if (!arrived.isEmpty() && m_onLoaded) {
            m_onLoaded(arrived);
        }
    }

    Loader m_loader;
    LoadedHandler m_onLoaded;
    QCache<QUuid, Entry> m_cache;
    // The ids to load, and those loading, with the revision each is loaded for.
    QHash<QUuid, size_t> m_queued;
    QHash<QUuid, size_t> m_loading;
    // Loads under way whose value is not kept.
    QSet<QUuid> m_stale;
    // Ids asked for while they loaded for another revision, or for nothing kept, with the revision asked for.
    QHash<QUuid, size_t> m_wanted;
    QTimer m_batch;
    qsizetype m_idsPerLoad = 0;
    // The loads' way back: what they hand to the main thread reaches the cache only while this exists.
    std::shared_ptr<AsyncRowCache*> m_self = std::make_shared<AsyncRowCache*>(this);
};
