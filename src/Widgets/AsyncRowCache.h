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
// the event loop are loaded together by `loader` on a worker thread, and `onLoaded` then runs on the main
// thread with the ids that arrived (a loader that throws gives nothing for its ids), so the list can call
// DiffableListModel::rowsContentChanged(). An id the loader gives nothing for is remembered as having nothing until it
// is invalidated. At most `capacity` entries are kept, the least recently used going first. The cache's methods are
// main-thread only; the loader must be safe to run on any thread, must not refer to the cache and holds what it
// reads: it may still run after the cache, and whatever owns the cache, are gone.
template <typename Value> class AsyncRowCache {
public:
    using Loader = std::function<QHash<QUuid, Value>(const QList<QUuid>& ids)>;
    using LoadedHandler = std::function<void(const QList<QUuid>& ids)>;

    AsyncRowCache(Loader loader, LoadedHandler onLoaded, int capacity = 2000)
        : m_loader(std::move(loader))
        , m_onLoaded(std::move(onLoaded))
        , m_cache(capacity)
    {
        m_batch.setSingleShot(true);
        m_batch.setInterval(0);
        QObject::connect(&m_batch, &QTimer::timeout, &m_batch, [this] { startLoad(); });
    }

    AsyncRowCache(const AsyncRowCache&) = delete;
    AsyncRowCache& operator=(const AsyncRowCache&) = delete;

    // The value when it is here; otherwise none, and the id is loaded unless it is loading already or is
    // known to have nothing.
    std::optional<Value> value(const QUuid& id)
    {
        if (const Entry* entry = m_cache.object(id)) {
            return entry->value;
        }
        if (!m_loading.contains(id) && !m_queued.contains(id)) {
            m_queued.insert(id);
            m_batch.start();
        }
        return std::nullopt;
    }

    // Whether the id has been loaded (with a value or known to have none).
    bool contains(const QUuid& id) const { return m_cache.contains(id); }
    bool isLoading(const QUuid& id) const { return m_loading.contains(id) || m_queued.contains(id); }

    // Puts a value made elsewhere (an image the list already had).
    void insert(const QUuid& id, Value value) { m_cache.insert(id, new Entry{ std::move(value) }); }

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
        m_stale.unite(m_loading);
    }

private:
    struct Entry {
        std::optional<Value> value;
    };

    void startLoad()
    {
        const QList<QUuid> ids = m_queued.values();
        m_queued.clear();
        if (ids.isEmpty()) {
            return;
        }
        for (const QUuid& id : ids) {
            m_loading.insert(id);
        }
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
            m_loading.remove(id);
            if (m_stale.remove(id)) {
                continue;
            }
            const auto found = values.constFind(id);
            m_cache.insert(id, new Entry{ found != values.constEnd() ? std::optional(*found) : std::nullopt });
            arrived.append(id);
        }
        if (!arrived.isEmpty() && m_onLoaded) {
            m_onLoaded(arrived);
        }
    }

    Loader m_loader;
    LoadedHandler m_onLoaded;
    QCache<QUuid, Entry> m_cache;
    QSet<QUuid> m_queued;
    QSet<QUuid> m_loading;
    QSet<QUuid> m_stale;
    QTimer m_batch;
    // The loads' way back: what they hand to the main thread reaches the cache only while this exists.
    std::shared_ptr<AsyncRowCache*> m_self = std::make_shared<AsyncRowCache*>(this);
};
