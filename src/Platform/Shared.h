#pragma once

#include "Platform/SharedValueStore.h"

#include <concepts>
#include <utility>

// A handle on one shared value, for the places that read and write it:
//     Shared<bool> paused(pasteboardMonitorPaused);
//     if (!paused.get()) { ... }   paused.toggle();
template <typename T> class Shared {
public:
    explicit Shared(SharedKey<T> key, SharedValueStore& store = SharedValueStore::shared())
        : key_(std::move(key))
        , store_(&store)
    {
    }

    T get() const { return store_->get(key_); }
    void set(T value) const { store_->set(key_, std::move(value)); }
    void toggle() const requires std::same_as<T, bool> { set(!get()); }

    const SharedKey<T>& key() const { return key_; }

private:
    SharedKey<T> key_;
    SharedValueStore* store_;
};
