#pragma once

#include "SharedValues/ObservationRegistrar.h"
#include "SharedValues/SharedKey.h"

#include <QString>
#include <QVariant>

#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

class QSettings;

// The values behind SharedKeys. Reads and writes are safe from any thread; a write is seen at once
// by every later read and re-runs, on the main thread, the observations that read that key (and
// only that key). Reading a key inside an observation body makes the observation depend on it.
//
// Settings keys live in AppPaths::settingsFile() (INI) under their own names; JSON-file keys in
// AppPaths::dataDirectory(), written compact and atomically with mode 0600, and only when the
// program sets them (reading never writes). Values are read from their file once and then kept.
class SharedValueStore {
public:
    SharedValueStore();
    ~SharedValueStore();
    SharedValueStore(const SharedValueStore&) = delete;
    SharedValueStore& operator=(const SharedValueStore&) = delete;

    // The process-wide store every Shared<T> uses unless told otherwise: the one main installed with a
    // ProcessInstance<SharedValueStore>.
    static SharedValueStore& shared();

    template <typename T> T get(const SharedKey<T>& key);

    // A failure to write the file is logged; the new value is kept in memory all the same.
    template <typename T> void set(const SharedKey<T>& key, std::type_identity_t<T> value);

    // Forgets every value read or set, so the next read starts again from the files and defaults;
    // in-memory keys go back to their defaults. Observations are not re-run. For tests that
    // replace the user folders between cases.
    void reset();

private:
    struct Entry {
        std::any value; // empty until first read or write
        ObservationRegistrar registrar;
    };

    // The helpers below are called with m_mutex held.
    Entry& entry(SharedKeyKind kind, const QString& name);
    std::optional<QVariant> readStored(SharedKeyKind kind, const QString& name);
    void writeStored(SharedKeyKind kind, const QString& name, const QVariant& stored);

    QSettings& settings();
    std::optional<QVariant> readSetting(const QString& name);
    void writeSetting(const QString& name, const QVariant& stored);
    std::optional<QVariant> readJsonFile(const QString& fileName) const;
    void writeJsonFile(const QString& fileName, const QVariant& stored) const;

    std::mutex m_mutex;
    std::map<std::pair<SharedKeyKind, QString>, std::unique_ptr<Entry>> m_entries;
    std::unique_ptr<QSettings> m_settings;
};

template <typename T> T SharedValueStore::get(const SharedKey<T>& key)
{
    std::unique_lock lock(m_mutex);
    Entry& found = entry(key.kind(), key.name());
    const T* cached = std::any_cast<T>(&found.value);
    Q_ASSERT_X(cached || !found.value.has_value(), "SharedValueStore", "one key name declared with two types");
    if (cached == nullptr) {
        const auto stored = key.kind() == SharedKeyKind::InMemory ? std::nullopt : readStored(key.kind(), key.name());
        found.value = key.valueFromStored(stored);
        cached = std::any_cast<T>(&found.value);
    }
    T value = *cached;
    lock.unlock();
    found.registrar.access();
    return value;
}

template <typename T> void SharedValueStore::set(const SharedKey<T>& key, std::type_identity_t<T> value)
{
    std::unique_lock lock(m_mutex);
    Entry& found = entry(key.kind(), key.name());
    if (key.kind() != SharedKeyKind::InMemory) {
        writeStored(key.kind(), key.name(), key.storedFromValue(value));
    }
    found.value = std::move(value);
    lock.unlock();
    found.registrar.didChange();
}
