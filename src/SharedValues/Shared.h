#pragma once

#include "SharedValues/SharedValueStore.h"

#include <concepts>
#include <utility>

// A handle on one shared value, for the places that read and write it:
//     Shared<bool> paused(pasteboardMonitorPaused);
//     if (!paused.get()) { ... }   paused.toggle();
template <typename T> class Shared {
public:
    explicit Shared(SharedKey<T> key, SharedValueStore& store = SharedValueStore::shared())
        : m_key(std::move(key))
        , m_store(&store)
    {
    }

    T get() const { return m_store->get(m_key); }
    void set(T value) const { m_store->set(m_key, std::move(value)); }
    void toggle() const requires std::same_as<T, bool> { set(!get()); }
    // For a value kept in a file of its own: why that file did not read whole (none: it did), and reading it
    // again from the file (see SharedValueStore).
    std::optional<QString> readProblem() const { return m_store->readProblem(m_key); }
    void reload() const { m_store->reload(m_key); }

    const SharedKey<T>& key() const { return m_key; }

private:
    SharedKey<T> m_key;
    SharedValueStore* m_store;
};
