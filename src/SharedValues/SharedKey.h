#pragma once

#include "SharedValues/SharedValueTraits.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <concepts>
#include <optional>
#include <utility>

// Where a shared value lives.
enum class SharedKeyKind {
    Settings, // the settings file, under the key's name; survives restarts
    InMemory, // this process only; every process starts at the default
    JsonFile, // a file of that name in the data folder holding one JSON array
};

// A record kept in a JSON-file list.
template <typename R>
concept JsonRecord = requires(const R& record, const QJsonValue& json)
{
    {
        R::fromJson(json)
        } -> std::same_as<std::optional<R>>;
    {
        record.toJson()
        } -> std::convertible_to<QJsonValue>;
};

template <typename T> struct JsonRecordListTraits : std::false_type {
};
template <JsonRecord R> struct JsonRecordListTraits<QList<R>> : std::true_type {
    using Record = R;
};

template <typename T>
concept JsonRecordList = JsonRecordListTraits<T>::value;

// A typed name of a shared value with its default, declared once where it is used:
//     inline const SharedKey<bool> showDockIcon = SharedKey<bool>::settings("showDockIcon", true);
//     inline const SharedKey<QList<IgnoreApp>> ignoreApps = SharedKey<QList<IgnoreApp>>::jsonFile("ignore_apps.json");
// Every declaration of one name must use the same type and default. Values are read and written
// through SharedValueStore (or the Shared<T> handle).
template <typename T> class SharedKey {
public:
    static SharedKey settings(QString name, T defaultValue) requires StorableInSettings<T>
    {
        return SharedKey(
            SharedKeyKind::Settings, std::move(name), std::move(defaultValue),
            [](const QVariant& stored) { return SharedValueTraits<T>::fromVariant(stored); },
            [](const T& value) { return SharedValueTraits<T>::toVariant(value); });
    }

    static SharedKey inMemory(QString name, T defaultValue)
    {
        return SharedKey(SharedKeyKind::InMemory, std::move(name), std::move(defaultValue), nullptr, nullptr);
    }

    // A missing file reads as the default; elements that do not decode are left out (and counted by
    // rejectedElements, so the store knows the file did not read whole).
    static SharedKey jsonFile(QString fileName, T defaultValue = T()) requires JsonRecordList<T>
    {
        SharedKey key(SharedKeyKind::JsonFile, std::move(fileName), std::move(defaultValue), &decodeList, &encodeList);
        key.m_rejected = &countRejected;
        return key;
    }

    SharedKeyKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    const T& defaultValue() const { return m_defaultValue; }

    // For the store: the value behind what the file holds (none: nothing stored), and back.
    T valueFromStored(const std::optional<QVariant>& stored) const
    {
        if (stored && m_decode) {
            if (auto value = m_decode(*stored)) {
                return std::move(*value);
            }
        }
        return m_defaultValue;
    }
    QVariant storedFromValue(const T& value) const { return m_encode ? m_encode(value) : QVariant(); }

    // For the store: how many elements of a JSON-file list do not decode (0 for other keys).
    int rejectedElements(const QVariant& stored) const { return m_rejected ? m_rejected(stored) : 0; }

private:
    using Decode = std::optional<T> (*)(const QVariant&);
    using Encode = QVariant (*)(const T&);

    SharedKey(SharedKeyKind kind, QString name, T defaultValue, Decode decode, Encode encode)
        : m_kind(kind)
        , m_name(std::move(name))
        , m_defaultValue(std::move(defaultValue))
        , m_decode(decode)
        , m_encode(encode)
    {
    }

    static std::optional<T> decodeList(const QVariant& stored)
    {
        T list;
        for (const QJsonValue& element : stored.toJsonArray()) {
            if (auto record = JsonRecordListTraits<T>::Record::fromJson(element)) {
                list.append(std::move(*record));
            }
        }
        return list;
    }

    static int countRejected(const QVariant& stored)
    {
        int rejected = 0;
        for (const QJsonValue& element : stored.toJsonArray()) {
            rejected += JsonRecordListTraits<T>::Record::fromJson(element) ? 0 : 1;
        }
        return rejected;
    }

    static QVariant encodeList(const T& list)
    {
        QJsonArray array;
        for (const auto& record : list) {
            array.append(QJsonValue(record.toJson()));
        }
        return QVariant(array);
    }

    SharedKeyKind m_kind;
    QString m_name;
    T m_defaultValue;
    Decode m_decode;
    Encode m_encode;
    int (*m_rejected)(const QVariant&) = nullptr;
};
