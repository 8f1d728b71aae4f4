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
// A JSON file that exists but does not read whole (unreadable, not a JSON array, or with elements
// that do not decode) is never overwritten: its readProblem() says why, set() keeps the new value in
// memory only, and reload() reads the file again once the user has mended or removed it. A settings file
// that does not parse is kept beside it before the first write (see SettingsFile), since QSettings rewrites it
// from what it understood.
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

    // Why the key's JSON file did not read whole; none when it read whole, is missing, or the key is
    // not a JSON-file key. Read inside an observation it re-runs the observation after reload().
    template <typename T> std::optional<QString> readProblem(const SharedKey<T>& key);

    // Reads the key's file again (forgetting the value and the problem held) and re-runs the
    // observations that read the key.
    template <typename T> void reload(const SharedKey<T>& key);

    // Forgets every value read or set, so the next read starts again from the files and defaults;
    // in-memory keys go back to their defaults. Observations are not re-run. For tests that
    // replace the user folders between cases.
    void reset();

private:
    struct Entry {
        std::any value; // empty until first read or write
        std::optional<QString> readProblem; // the file did not read whole: it is never written
        ObservationRegistrar registrar;
    };

    // The helpers below are called with m_mutex held.
    Entry& entry(SharedKeyKind kind, const QString& name);
    template <typename T> const T& loaded(const SharedKey<T>& key, Entry& found);
    std::optional<QVariant> readStored(SharedKeyKind kind, const QString& name, std::optional<QString>& problem);
    void writeStored(SharedKeyKind kind, const QString& name, const QVariant& stored, const Entry& found);
    static QString rejectedElementsProblem(const QString& fileName, int rejected);

    QSettings& settings();
    std::optional<QVariant> readSetting(const QString& name);
    void writeSetting(const QString& name, const QVariant& stored);
    std::optional<QVariant> readJsonFile(const QString& fileName, std::optional<QString>& problem) const;
    void writeJsonFile(const QString& fileName, const QVariant& stored) const;

    std::mutex m_mutex;
    std::map<std::pair<SharedKeyKind, QString>, std::unique_ptr<Entry>> m_entries;
    std::unique_ptr<QSettings> m_settings;
    bool m_settingsFailureLogged = false; // a settings file that does not read is logged once
};

template <typename T> const T& SharedValueStore::loaded(const SharedKey<T>& key, Entry& found)
{
    const T* cached = std::any_cast<T>(&found.value);
    Q_ASSERT_X(cached || !found.value.has_value(), "SharedValueStore", "one key name declared with two types");
    if (cached == nullptr) {
        found.readProblem.reset();
        const auto stored = key.kind() == SharedKeyKind::InMemory
            ? std::nullopt
            : readStored(key.kind(), key.name(), found.readProblem);
        if (stored && !found.readProblem) {
            if (const int rejected = key.rejectedElements(*stored); rejected > 0) {
                found.readProblem = rejectedElementsProblem(key.name(), rejected);
            }
        }
        found.value = key.valueFromStored(stored);
        cached = std::any_cast<T>(&found.value);
    }
    return *cached;
}

template <typename T> T SharedValueStore::get(const SharedKey<T>& key)
{
    std::unique_lock lock(m_mutex);
    Entry& found = entry(key.kind(), key.name());
    T value = loaded(key, found);
    lock.unlock();
    found.registrar.access();
    return value;
}

template <typename T> void SharedValueStore::set(const SharedKey<T>& key, std::type_identity_t<T> value)
{
    std::unique_lock lock(m_mutex);
    Entry& found = entry(key.kind(), key.name());
    if (key.kind() == SharedKeyKind::JsonFile) {
        loaded(key, found); // a file never read yet may be one that must not be overwritten
    }
    if (key.kind() != SharedKeyKind::InMemory) {
        writeStored(key.kind(), key.name(), key.storedFromValue(value), found);
    }
    found.value = std::move(value);
    lock.unlock();
    found.registrar.didChange();
}

template <typename T> std::optional<QString> SharedValueStore::readProblem(const SharedKey<T>& key)
{
    std::unique_lock lock(m_mutex);
    Entry& found = entry(key.kind(), key.name());
    loaded(key, found);
    std::optional<QString> problem = found.readProblem;
    lock.unlock();
    found.registrar.access();
    return problem;
}

template <typename T> void SharedValueStore::reload(const SharedKey<T>& key)
{
    std::unique_lock lock(m_mutex);
    Entry& found = entry(key.kind(), key.name());
    found.value.reset();
    found.readProblem.reset();
    lock.unlock();
    found.registrar.didChange();
}
