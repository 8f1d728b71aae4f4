#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

#include <optional>

// The settings files hold JSON arrays of records with fromJson/toJson. A list reads all or nothing:
// one element that does not decode makes the whole value unreadable, so the caller falls back to the
// setting's default instead of silently dropping entries.
template <typename T> std::optional<QList<T>> listFromJson(const QJsonValue& value)
{
    if (!value.isArray()) {
        return std::nullopt;
    }
    QList<T> list;
    for (const QJsonValue element : value.toArray()) {
        auto decoded = T::fromJson(element);
        if (!decoded) {
            return std::nullopt;
        }
        list.append(std::move(*decoded));
    }
    return list;
}

template <typename T> QJsonArray listToJson(const QList<T>& list)
{
    QJsonArray array;
    for (const T& element : list) {
        array.append(element.toJson());
    }
    return array;
}
